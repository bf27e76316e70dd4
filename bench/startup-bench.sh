#!/usr/bin/env bash
# Prints how long scripts/time-song.sh takes, on a song folder it made
# before (the video reused), from its start to the program's chooser on
# screen, against the program's own start-up (wine Zarbel.exe to the same
# chooser) in the same run, on a display and a Wine prefix of its own.
#
#   bench/startup-bench.sh [ROUNDS]     # default 5; medians are printed
#
# Figures only: it fails only when a step cannot run.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
ROUNDS=${1:-5}
DIR=$(mktemp -d /tmp/startup-bench.XXXXXX)

(cd "$ROOT" && { [ -f build/windows/build.ninja ] || cmake --preset windows >/dev/null; } && cmake --build --preset windows >/dev/null)
export ZARBEL_EXE="$ROOT/build/windows/Zarbel.exe"
export WINEPREFIX="$DIR/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# shellcheck source=scripts/wine-session.sh
source "$ROOT/scripts/wine-session.sh"
LOCALE=$WESTERN_LOCALE

start_display 1024x768 "$DIR"
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  kill "$DISPLAY_PID" 2>/dev/null || true
  rm -rf "$DIR"
}
trap cleanup EXIT

LC_ALL=$LOCALE wineboot -i >/dev/null 2>&1
LC_ALL=$LOCALE wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
wineserver -w

ffmpeg -v error -y -f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i sine=f=440 -t 5 -c:v libx264 -pix_fmt yuv420p -c:a aac "$DIR/song.mp4"
printf '&La &la\r\n' >"$DIR/paroles.txt"
"$ROOT/scripts/time-song.sh" --convert-only "$DIR/song.mp4" "$DIR/paroles.txt" >/dev/null

now() { date +%s.%N; }
# Seconds from START until a window shows on the display; then the
# program is ended and its Wine server waited for, so that each start is
# as cold as a user's first.
until_chooser() {  # START
  local t
  for _ in $(seq 3000); do
    if xdotool search --onlyvisible --name . >/dev/null 2>&1; then t=$(now); break; fi
    sleep 0.005
  done
  awk -v a="$1" -v b="${t:-0}" 'BEGIN { printf "%.3f\n", b - a }'
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  wait 2>/dev/null || true
}

program=() script=()
for _ in $(seq "$ROUNDS"); do
  t=$(now)
  (cd "$DIR/song" && LC_ALL=$LOCALE LANG=$LOCALE wine "$DIR/song/Zarbel.exe" >/dev/null 2>&1) &
  program+=("$(until_chooser "$t")")
  t=$(now)
  "$ROOT/scripts/time-song.sh" "$DIR/song.mp4" "$DIR/paroles.txt" >"$DIR/script.log" 2>&1 </dev/null &
  script+=("$(until_chooser "$t")")
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
p=$(median "${program[@]}") s=$(median "${script[@]}")
printf '%-40s %s\n' "program alone, to the chooser (s)" "${program[*]}"
printf '%-40s %s\n' "time-song.sh, folder reused (s)" "${script[*]}"
printf '%-40s %8s s\n' "median, program alone" "$p"
printf '%-40s %8s s\n' "median, time-song.sh" "$s"
printf '%-40s %8s x\n' "time-song.sh against the program" "$(awk -v a="$s" -v b="$p" 'BEGIN { printf "%.2f", a / b }')"
