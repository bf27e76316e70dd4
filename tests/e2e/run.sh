#!/usr/bin/env bash
# The end-to-end suite: Zarbel.exe under Wine on a virtual display of its
# own, in a Wine prefix made fresh for this run, driven by real mouse input
# and by the project's console driver.  Every tests/e2e/scenarios_*.sh file
# adds its scenarios.  Ends with "N passed, M failed" and fails when M > 0.
#
#   run.sh                      every scenario file
#   run.sh FILE [REGEX]         one scenario file alone: its path, its name
#                               (scenarios_keys.sh) or its short name (keys)
#   run.sh REGEX                the scenarios whose function name matches
#                               this bash regular expression
#
# E2E_KEEP=1 keeps the scratch folder (screenshots, prefix, program folders).
set -uo pipefail

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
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
BUILD="$ROOT/build/windows"

if [ ! -f "$BUILD/build.ninja" ]; then
  (cd "$ROOT" && cmake --preset windows >/dev/null) || exit 1
fi
(cd "$ROOT" && cmake --build --preset windows >/dev/null) || { echo "build failed"; exit 1; }
# ZARBEL_EXE may name another build of the program to try.
export ZARBEL_EXE="${ZARBEL_EXE:-$BUILD/Zarbel.exe}"
export DRIVER_EXE="$BUILD/zarbel-driver.exe"

E2E_WORK=$(mktemp -d /tmp/zarbel-e2e.XXXXXX)
export E2E_WORK
SUITE_START=$(date +%s)

# The suite's own display: Xvfb picks a free number and writes it on fd 3.
exec 3>"$E2E_WORK/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$E2E_WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$E2E_WORK/display" ] && break; sleep 0.1; done
if [ ! -s "$E2E_WORK/display" ]; then echo "Xvfb did not start"; exit 1; fi
export DISPLAY=":$(head -n1 "$E2E_WORK/display")"

export WINEPREFIX="$E2E_WORK/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine under a Western UTF-8 locale whatever the user's own, unless a
# scenario names another for one command with UNDER_LOCALE.
# shellcheck source=scripts/wine-locale.sh
source "$ROOT/scripts/wine-locale.sh"
WESTERN_LOCALE=$(western_wine_locale)
wine() { LC_ALL="${UNDER_LOCALE:-$WESTERN_LOCALE}" LANG="${UNDER_LOCALE:-$WESTERN_LOCALE}" command wine "$@"; }
wineboot() { LC_ALL="$WESTERN_LOCALE" LANG="$WESTERN_LOCALE" command wineboot "$@"; }
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  kill "$XVFB_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
  if [ "${E2E_KEEP:-0}" = 1 ]; then
    echo "scratch folder kept: $E2E_WORK"
  elif [ "${failed:-0}" -gt 0 ]; then
    # Keep what shows the failure, not the prefix.
    rm -rf "$E2E_WORK/prefix"
    echo "screenshots and program folders kept: $E2E_WORK"
  else
    rm -rf "$E2E_WORK"
  fi
}
trap cleanup EXIT

# No window manager: without Managed=N every hide or close of a top-level
# window stalls and X gives no focus.  The fonts give the caption buttons
# their glyphs.
wineboot -i >"$E2E_WORK/wineboot.log" 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
echo "prefix ready on display $DISPLAY ($(( $(date +%s) - SUITE_START )) s)"

# shellcheck source=tests/e2e/lib.sh
source "$ROOT/tests/e2e/lib.sh"
for file in "${FILES[@]}"; do
  # shellcheck disable=SC1090
  source "$file"
done

passed=0
failed=0
failed_names=()
for i in "${!SCENARIO_FUNCTIONS[@]}"; do
  fn=${SCENARIO_FUNCTIONS[$i]}
  if [ -n "$FILTER" ] && ! [[ "$fn" =~ $FILTER ]]; then continue; fi
  echo "--- ${SCENARIO_NAMES[$i]} ($fn)"
  started=$(date +%s)
  # A subshell per scenario: a shell error in one (an unset variable, say)
  # fails that scenario, not the suite.
  (
    CHECK_FAILURES=0
    finish() {
      local status=$?
      set +x
      if [ "$status" -ne 0 ] || [ "$CHECK_FAILURES" -gt 0 ]; then
        echo "    screen: $(shot "failed-$fn")"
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

echo "suite time: $(( $(date +%s) - SUITE_START )) s"
if [ "$failed" -gt 0 ]; then echo "failed: ${failed_names[*]}"; fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
