#!/usr/bin/env bash
# The end-to-end suite: Zarbel.exe under Wine on virtual displays, in Wine
# prefixes made fresh for this run, driven by real mouse input and by the
# project's console driver.  Every tests/e2e/scenarios_*.sh file adds its
# scenarios.  Ends with "N passed, M failed" and fails when M > 0.
#
#   run.sh                      every scenario file
#   run.sh FILE [REGEX]         one scenario file alone: its path, its name
#                               (scenarios_keys.sh) or its short name (keys)
#   run.sh REGEX                the scenarios whose function name matches
#                               this bash regular expression
#
# The scenario files run in parallel groups: each group has a display and a
# prefix of its own (copied from one made at the start) with its Wine server
# kept up until the group ends, and takes the next file not yet taken, the
# longest first.  A file runs whole in one group, in a shell of its own.
# Each file's output is printed once it is over, in the files' order.
#
# E2E_JOBS=N runs N groups at most (default: the number of processors).
# E2E_KEEP=1 keeps the scratch folder (screenshots, prefixes, program folders).
# E2E_TRACE=1 traces each scenario with timestamps.
set -uo pipefail

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
export ROOT
FILES=("$ROOT"/tests/e2e/scenarios_*.sh)
FILTER=${1:-}
# The scenario file an argument names, if it names one.
scenario_file() {  # ARG -> path
  local candidate
  for candidate in "$1" "$ROOT/tests/e2e/$1" "$ROOT/tests/e2e/$1.sh" "$ROOT/tests/e2e/scenarios_$1.sh"; do
    if [ -f "$candidate" ] && [[ "$(basename "$candidate")" == scenarios_*.sh ]]; then
      printf '%s' "$(cd "$(dirname "$candidate")" && pwd)/$(basename "$candidate")"
      return 0
    fi
  done
  return 1
}
if [ -n "$FILTER" ] && file=$(scenario_file "$FILTER"); then
  FILES=("$file")
  FILTER=${2:-}
elif [[ "$FILTER" == *.sh ]]; then
  echo "no scenario file $FILTER"
  exit 2
fi
export FILTER

BUILD="$ROOT/build/windows"
if [ ! -f "$BUILD/build.ninja" ]; then
  (cd "$ROOT" && cmake --preset windows >/dev/null) || exit 1
fi
(cd "$ROOT" && cmake --build --preset windows >/dev/null) || { echo "build failed"; exit 1; }
# ZARBEL_EXE may name another build of the program to try.
export ZARBEL_EXE="${ZARBEL_EXE:-$BUILD/Zarbel.exe}"
export DRIVER_EXE="$BUILD/zarbel-driver.exe"

SUITE_WORK=$(mktemp -d /tmp/zarbel-e2e.XXXXXX)
SUITE_START=$(date +%s)

# shellcheck source=tests/e2e/lib.sh
source "$ROOT/tests/e2e/lib.sh"

# The files that hold a scenario the filter keeps, the longest first: as long
# as the last complete run of that file took (kept in the build folder), or
# by its length in lines when it has not run yet.
TIMES="$BUILD/e2e-file-seconds"
scenarios_kept() {  # FILE -> how many
  (
    # shellcheck disable=SC1090
    source "$ROOT/tests/e2e/lib.sh" && source "$1" || exit 1
    n=0
    for fn in "${SCENARIO_FUNCTIONS[@]}"; do
      if [ -z "$FILTER" ] || [[ "$fn" =~ $FILTER ]]; then n=$((n + 1)); fi
    done
    echo "$n"
  )
}
KEPT=()
for file in "${FILES[@]}"; do
  n=$(scenarios_kept "$file") || { echo "$(basename "$file") cannot be read"; exit 1; }
  [ "$n" -gt 0 ] && KEPT+=("$file")
done
if [ "${#KEPT[@]}" -eq 0 ]; then echo "0 passed, 0 failed"; exit 1; fi
ORDER=()
while read -r _ index; do ORDER+=("$index"); done < <(
  for i in "${!KEPT[@]}"; do
    name=$(basename "${KEPT[$i]}")
    cost=$(awk -v n="$name" '$1 == n { print $2 * 1000; exit }' "$TIMES" 2>/dev/null)
    echo "${cost:-$(wc -l <"${KEPT[$i]}")} $i"
  done | sort -k1,1nr -k2,2n)

JOBS=${E2E_JOBS:-$(nproc)}
[ "$JOBS" -ge 1 ] 2>/dev/null || JOBS=1
[ "$JOBS" -le "${#KEPT[@]}" ] || JOBS=${#KEPT[@]}

export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine under a Western UTF-8 locale whatever the user's own, unless a
# scenario names another for one command with UNDER_LOCALE.
# shellcheck source=scripts/wine-locale.sh
source "$ROOT/scripts/wine-locale.sh"
WESTERN_LOCALE=$(western_wine_locale)
wine() { LC_ALL="${UNDER_LOCALE:-$WESTERN_LOCALE}" LANG="${UNDER_LOCALE:-$WESTERN_LOCALE}" command wine "$@"; }
wineboot() { LC_ALL="$WESTERN_LOCALE" LANG="$WESTERN_LOCALE" command wineboot "$@"; }

GROUP_PIDS=()
NATIVE_PID=""
cleanup() {
  local pid
  for pid in "${GROUP_PIDS[@]}" $NATIVE_PID; do kill "$pid" 2>/dev/null || true; done
  for pid in "${GROUP_PIDS[@]}" $NATIVE_PID; do wait "$pid" 2>/dev/null || true; done
  # No Wine server outlives its prefix, whatever ended the groups.
  for prefix in "$SUITE_WORK/prefix" "$SUITE_WORK"/group-*/prefix; do
    [ -d "$prefix" ] && WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1
  done
  if [ "${E2E_KEEP:-0}" = 1 ]; then
    echo "scratch folder kept: $SUITE_WORK"
  elif [ "${failed:-0}" -gt 0 ]; then
    # Keep what shows the failure, not the prefixes.
    rm -rf "$SUITE_WORK/prefix" "$SUITE_WORK"/group-*/prefix
    echo "screenshots and program folders kept: $SUITE_WORK"
  else
    rm -rf "$SUITE_WORK"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# zarbel-gen for the host gives the reference subtitle files; built once
# here, meanwhile the first prefix is made, so that no two groups build it.
(
  cd "$ROOT" && { [ -f build/native/build.ninja ] || cmake --preset native >/dev/null; } &&
    cmake --build --preset native --target zarbel-gen >"$SUITE_WORK/zarbel-gen-build.log" 2>&1
) &
NATIVE_PID=$!
export ZARBEL_GEN="$ROOT/build/native/zarbel-gen"

# The prefix every group copies.  No window manager: without Managed=N every
# hide or close of a top-level window stalls and X gives no focus.  The fonts
# give the caption buttons their glyphs.
start_xvfb 1024x768 "$SUITE_WORK" || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=$XVFB_DISPLAY
export WINEPREFIX="$SUITE_WORK/prefix"
wineboot -i >"$SUITE_WORK/wineboot.log" 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
# The server writes the registry out as it ends: only then is the prefix whole.
wineserver -k >/dev/null 2>&1
wineserver -w
kill "$XVFB_PID" 2>/dev/null
wait "$XVFB_PID" 2>/dev/null
wait "$NATIVE_PID" || { echo "zarbel-gen did not build: $(tail -n 5 "$SUITE_WORK/zarbel-gen-build.log")"; exit 1; }
NATIVE_PID=""
echo "prefix ready ($(( $(date +%s) - SUITE_START )) s); ${#KEPT[@]} scenario files in $JOBS groups"

# Runs one scenario file's kept scenarios in this group's display and
# prefix; prints what happens and writes "passed failed names..." to RESULT.
run_file() {  # FILE RESULT
  # shellcheck disable=SC1090
  source "$ROOT/tests/e2e/lib.sh"
  # shellcheck disable=SC1090
  source "$1"
  local passed=0 failed=0 failed_names=() i fn started
  for i in "${!SCENARIO_FUNCTIONS[@]}"; do
    fn=${SCENARIO_FUNCTIONS[$i]}
    if [ -n "$FILTER" ] && ! [[ "$fn" =~ $FILTER ]]; then continue; fi
    echo "--- ${SCENARIO_NAMES[$i]} ($fn)"
    started=$(date +%s)
    # Wine's words from this scenario only.
    : >"$E2E_WORK/driver.log"
    # A subshell per scenario: a shell error in one (an unset variable, say)
    # fails that scenario, not the suite.
    (
      CHECK_FAILURES=0
      # A global: a shell error unwinds the functions' locals before the
      # trap runs.
      SCENARIO_FUNCTION=$fn
      finish() {
        local status=$?
        set +x
        if [ "$status" -ne 0 ] || [ "$CHECK_FAILURES" -gt 0 ]; then
          echo "    screen: $(shot "failed-$SCENARIO_FUNCTION")"
          wine_complaints | sed 's/^/    wine: /'
        fi
        stop_app
      }
      trap finish EXIT
      if [ -n "${E2E_TRACE:-}" ]; then PS4='+ $(date +%T.%N | cut -c1-12) '; set -x; fi
      "$fn"
      set +x
      [ "$CHECK_FAILURES" -eq 0 ]
    )
    if [ $? -eq 0 ]; then
      passed=$((passed + 1))
      echo "    ok ($(( $(date +%s) - started )) s)"
    else
      failed=$((failed + 1))
      failed_names+=("$fn")
      echo "    FAILED ($(( $(date +%s) - started )) s)"
    fi
  done
  echo "$passed $failed ${failed_names[*]}" >"$2"
}

# Ends a process and every process under it, the deepest first.
end_tree() {  # PID
  local child
  for child in $(pgrep -P "$1"); do end_tree "$child"; done
  kill "$1" 2>/dev/null || true
}

# One group: its display, its copy of the prefix, its Wine server up until
# the end; then scenario files, one after the other, as long as one is left.
run_group() {  # NUMBER
  E2E_WORK="$SUITE_WORK/group-$1"
  export E2E_WORK
  mkdir -p "$E2E_WORK"
  FILE_PID=""
  cleanup_group() {
    # The scenario's own ending (which may start the server again) first,
    # then the server.
    if [ -n "$FILE_PID" ]; then
      end_tree "$FILE_PID"
      wait "$FILE_PID" 2>/dev/null || true
    fi
    WINEPREFIX="$E2E_WORK/prefix" wineserver -k >/dev/null 2>&1 || true
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  }
  trap cleanup_group EXIT
  trap 'exit 130' INT TERM
  start_xvfb 1024x768 "$E2E_WORK" || { echo "group $1: Xvfb did not start"; return 1; }
  export DISPLAY=$XVFB_DISPLAY
  export WINEPREFIX="$E2E_WORK/prefix"
  cp -a "$SUITE_WORK/prefix" "$WINEPREFIX"
  keep_wine_server
  local index file started
  for index in "${ORDER[@]}"; do
    mkdir "$SUITE_WORK/taken-$index" 2>/dev/null || continue
    file=${KEPT[$index]}
    started=$(date +%s)
    # In the background and waited for, so that an interruption reaches
    # this group at once rather than after the file.
    (
      echo "=== $(basename "$file") (group $1, display $DISPLAY)"
      run_file "$file" "$SUITE_WORK/result-$index"
    ) >"$SUITE_WORK/output-$index" 2>&1 &
    FILE_PID=$!
    wait "$FILE_PID"
    FILE_PID=""
    echo "$(basename "$file") $(( $(date +%s) - started ))" >"$SUITE_WORK/seconds-$index"
    # The file's output is whole only once its seconds are written.
    mv "$SUITE_WORK/output-$index" "$SUITE_WORK/done-$index"
  done
}

for ((g = 1; g <= JOBS; g++)); do
  run_group "$g" &
  GROUP_PIDS+=($!)
done

# Each file's output as soon as it and every file before it are over.
passed=0
failed=0
failed_names=()
for index in "${!KEPT[@]}"; do
  while [ ! -f "$SUITE_WORK/done-$index" ]; do
    running=0
    for pid in "${GROUP_PIDS[@]}"; do kill -0 "$pid" 2>/dev/null && running=1; done
    [ "$running" = 1 ] || [ -f "$SUITE_WORK/done-$index" ] || break
    sleep 0.2
  done
  if [ ! -f "$SUITE_WORK/done-$index" ]; then
    echo "=== $(basename "${KEPT[$index]}"): no group ran it to its end"
    cat "$SUITE_WORK/output-$index" 2>/dev/null
    failed=$((failed + 1))
    failed_names+=("$(basename "${KEPT[$index]}")")
    continue
  fi
  cat "$SUITE_WORK/done-$index"
  read -r p f names <"$SUITE_WORK/result-$index" 2>/dev/null || { p=0 f=1 names=$(basename "${KEPT[$index]}"); }
  passed=$((passed + p))
  failed=$((failed + f))
  read -r -a names <<<"${names:-}"
  failed_names+=("${names[@]}")
done
for pid in "${GROUP_PIDS[@]}"; do wait "$pid" 2>/dev/null; done
GROUP_PIDS=()

# Every file's time, for the order of the next run (only whole files count).
if [ -z "$FILTER" ]; then
  {
    cat "$SUITE_WORK"/seconds-* 2>/dev/null
    [ ! -f "$TIMES" ] || cat "$TIMES"
  } | awk '!seen[$1]++' >"$TIMES.new" && mv "$TIMES.new" "$TIMES"
fi

echo "suite time: $(( $(date +%s) - SUITE_START )) s"
if [ "$failed" -gt 0 ]; then echo "failed: ${failed_names[*]}"; fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
