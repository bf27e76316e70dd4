#!/usr/bin/env bash
# Prints how long scripts/time-song.sh takes to convert a 60 s 1080p H.264
# video (testsrc2 at 29.97 with a tone) into the pane's AVI, against plain
# decoding of the same file in the same run (the floor no conversion can
# beat), and whether its video and sound are the one-pass conversion's bit
# for bit (the ffmpeg command the README gives for Windows).
#
#   bench/conversion-bench.sh [SECONDS]     # default 60
#
# BENCH_DIR keeps the source between runs (default: a scratch folder).
# Figures only: it fails only when a step cannot run.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SECONDS_LONG=${1:-60}
DIR=${BENCH_DIR:-$(mktemp -d /tmp/conversion-bench.XXXXXX)}
mkdir -p "$DIR"
[ -n "${BENCH_DIR:-}" ] || trap 'rm -rf "$DIR"' EXIT
SRC="$DIR/source-${SECONDS_LONG}s.mp4"

now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }'; }

if [ ! -s "$SRC" ]; then
  echo "making the source: $SECONDS_LONG s of 1920x1080 H.264 at 29.97 with a tone..."
  ffmpeg -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=30000/1001 -f lavfi -i sine=f=440:r=48000 \
    -t "$SECONDS_LONG" -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac "$SRC"
fi
printf '&La\n' >"$DIR/paroles.txt"
# The file read once before timing, so that no run pays for the disk.
cat "$SRC" >/dev/null

t=$(now)
ffmpeg -v error -nostdin -i "$SRC" -f null -
decode=$(since "$t")

rm -rf "$DIR/song"
t=$(now)
ZARBEL_EXE="$ROOT/README.md" "$ROOT/scripts/time-song.sh" --convert-only "$SRC" "$DIR/paroles.txt" "$DIR/song" >"$DIR/song.log" 2>&1
parallel=$(since "$t")
pieces=$(grep -o 'with [0-9]* piece' "$DIR/song.log" | grep -o '[0-9]*')

t=$(now)
ffmpeg -v error -nostdin -y -i "$SRC" -vf "scale='min(640,trunc(iw/4)*4)':-4,setsar=1" -c:v msvideo1 -pix_fmt rgb555le \
  -keyint_min 12 -fps_mode vfr -c:a pcm_s16le "$DIR/one-pass.avi"
one_pass=$(since "$t")

# Each stored picture (slot, size, sum) and the sound's samples.
same=yes
for f in "$DIR/song/source-${SECONDS_LONG}s.avi" "$DIR/one-pass.avi"; do
  ffmpeg -v error -i "$f" -map 0:v -c copy -f framemd5 - | grep -v '^#' >"$f.video"
  ffmpeg -v error -i "$f" -map 0:a -c copy -f s16le - >"$f.sound"
done
for part in video sound; do
  cmp -s "$DIR/song/source-${SECONDS_LONG}s.avi.$part" "$DIR/one-pass.avi.$part" || same=no
done

printf '%-34s %8s\n' "cores" "$(nproc)"
printf '%-34s %8s s\n' "plain decoding (the floor)" "$decode"
printf '%-34s %8s s  (%s pieces)\n' "time-song.sh --convert-only" "$parallel" "$pieces"
printf '%-34s %8s s\n' "one-pass conversion" "$one_pass"
printf '%-34s %8s x\n' "time-song.sh against the floor" "$(awk -v a="$parallel" -v b="$decode" 'BEGIN { printf "%.1f", a / b }')"
printf '%-34s %8s x\n' "one pass against the floor" "$(awk -v a="$one_pass" -v b="$decode" 'BEGIN { printf "%.1f", a / b }')"
printf '%-34s %8s\n' "video and sound as one pass's" "$same"
