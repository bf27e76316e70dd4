#!/usr/bin/env bash
# Pictures the video pane puts on the screen while it plays under Wine, and
# the program's processor share meanwhile: a 29.97 fps 640x360 AVI whose
# every picture differs plays for SECONDS (20), the
# pane's area is grabbed from the display a hundred times a second, and each
# change of picture counts as one picture shown.
#   bench/pictures_shown.sh [SECONDS]
# Prints the pictures shown per second against the video's own rate, the
# largest gap between two pictures, and the process's share of one core.
# ZARBEL_EXE may name another build of the program (its driver beside it) to measure.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SECONDS_PLAYED=${1:-20}
if [ -z "${ZARBEL_EXE:-}" ]; then
  (cd "$ROOT" && cmake --preset windows >/dev/null && cmake --build --preset windows >/dev/null)
fi
EXE=${ZARBEL_EXE:-$ROOT/build/windows/Zarbel.exe}
DRIVER=$(dirname "$EXE")/zarbel-driver.exe

WORK=$(mktemp -d /tmp/zarbel-pictures.XXXXXX)
APP_PID=""
# shellcheck source=scripts/wine-session.sh
source "$ROOT/scripts/wine-session.sh"
cleanup() {
  [ -z "$APP_PID" ] || kill "$APP_PID" 2>/dev/null || true
  wineserver -k >/dev/null 2>&1 || true
  [ -z "$DISPLAY_PID" ] || kill "$DISPLAY_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# A display and a prefix of its own, so that nothing else draws meanwhile.
start_display 1280x800 "$WORK"
export WINEPREFIX="$WORK/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL="$WESTERN_LOCALE" LANG="$WESTERN_LOCALE"
wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
drv() { wine "$DRIVER" "$@" 2>/dev/null | tr -d '\r'; }

APP="$WORK/app"
mkdir -p "$APP"
cp "$EXE" "$APP/Zarbel.exe"
printf '&la &la\r\n' >"$APP/Zarbel.in"
# With sound, as a song has: the player keeps its pictures in time with it.
# testsrc2, not testsrc: testsrc repeats a picture about every two seconds.
ffmpeg -loglevel error -f lavfi -i "testsrc2=size=640x360:rate=30000/1001" \
  -f lavfi -i "sine=frequency=440:sample_rate=44100" -t $((SECONDS_PLAYED + 10)) \
  -c:v msvideo1 -pix_fmt rgb555le -g 13 -c:a pcm_s16le "$APP/song.avi"

# The source's own rate of different pictures, as the file holds them.
source_rate=$(ffmpeg -loglevel error -i "$APP/song.avi" -an -t "$SECONDS_PLAYED" -f framemd5 - |
  awk -F', *' -v s="$SECONDS_PLAYED" '/^#/ { next } { if ($6 != last) c++; last = $6 } END { printf "%.2f", c / s }')

(cd "$APP" && exec wine "$APP/Zarbel.exe" >/dev/null 2>&1) &
APP_PID=$!
dialog=$(drv wait-open-dialog 30000)
drv open-file "$dialog" "Z:${APP//\//\\}\\song.avi" >/dev/null
main=$(drv wait Zarbel "Zarbel 2.0" 15000)
pane=$(drv children "$main" | awk -F'\t' '$2 == "MCIWndClass" { print $1; exit }')
play=$(drv children "$pane" | awk -F'\t' '$3 == 12800 { print $5; exit }')
read -r pl pt pr pb <<<"$play"
pane_rect=$(drv children "$main" | awk -F'\t' '$2 == "MCIWndClass" { print $5; exit }')
read -r vl vt _ _ <<<"$pane_rect"
xdotool mousemove $(((pl + pr) / 2)) $(((pt + pb) / 2)) click 1
# The process that runs the program: wine's loader becomes it.
pid=$(pgrep -P "$APP_PID" -f 'Zarbel.exe' | head -n1 || true)
[ -n "$pid" ] || pid=$APP_PID
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
sleep 2  # past the start of playing
[ -z "${BENCH_SHOT:-}" ] || import -window root "$BENCH_SHOT"
[ -z "${BENCH_SHOT:-}" ] || echo "pane $pane_rect play $play pid $pid $(cat /proc/$pid/comm)"
t0=$(ticks "$pid") w0=$(date +%s.%N)
# The pane's whole picture, grabbed a hundred times a second.
ffmpeg -loglevel error -f x11grab -framerate ${BENCH_GRAB_RATE:-100} -video_size 636x356 -i "$DISPLAY+$((vl + 2)),$((vt + 2))" \
  -t "$SECONDS_PLAYED" -f framemd5 "$WORK/grab.md5"
t1=$(ticks "$pid") w1=$(date +%s.%N)
[ -z "${BENCH_GRAB:-}" ] || cp "$WORK/grab.md5" "$BENCH_GRAB"
hz=$(getconf CLK_TCK)

awk -v source="$source_rate" -v cpu=$(((t1 - t0))) -v hz="$hz" -v w0="$w0" -v w1="$w1" -F', *' '
  /^#/ { if ($0 ~ /^#tb/) { split($0, tb, "[ /]"); num = tb[3]; den = tb[4] } next }
  { t = $3 * num / den
    if ($6 != last) { if (n > 0 && t - lastT > gap) gap = t - lastT; if (n > 0 && t - lastT > 0.050) over++; if (n == 0) first = t; n++; lastT = t; last = $6 } }
  END {
    shown = n > 1 ? (n - 1) / (lastT - first) : 0
    printf "pictures shown: %.2f per second (the source: %s different pictures a second), %d in %.1f s\n", shown, source, n, lastT - first
    printf "largest gap between pictures: %.0f ms (%d over 50 ms)\n", gap * 1000, over
    printf "processor: %.1f %% of one core\n", 100 * cpu / hz / (w1 - w0)
  }' "$WORK/grab.md5"
