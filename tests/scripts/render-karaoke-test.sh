#!/usr/bin/env bash
# scripts/render-karaoke.sh as a user runs it: an H.264 MP4 and a 29.97 fps
# MKV come out at their own size, rate and frame count with the karaoke
# burnt in (a syllable half filled at its middle), and each bad input is a
# message and exit code 2 with nothing written.
#
#   tests/scripts/render-karaoke-test.sh [ZARBEL_GEN]
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
RENDER=$ROOT/scripts/render-karaoke.sh
GEN=${1:-$ROOT/build/native/zarbel-gen}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/render-test.XXXXXX")
LOGS=$(mktemp -d "${TMPDIR:-/tmp}/render-test-logs.XXXXXX")
trap 'rm -rf -- "$WORK" "$LOGS"' EXIT
PASSED=0 FAILED=0
pass() { PASSED=$((PASSED + 1)); }
fail() { FAILED=$((FAILED + 1)); echo "FAIL: $*" >&2; }
check_eq() {  # ACTUAL EXPECTED WHAT
  if [ "$1" = "$2" ]; then pass; else fail "$3: got '$1', expected '$2'"; fi
}

if ! command -v ffmpeg >/dev/null || [[ $(ffmpeg -hide_banner -filters 2>/dev/null) != *' subtitles '* ]]; then
  echo "ffmpeg with libass is missing: skipped"
  echo "0 passed, 0 failed"
  exit 0
fi
[ -x "$GEN" ] || { echo "no zarbel-gen at $GEN" >&2; echo "0 passed, 1 failed"; exit 1; }

cd "$WORK" || exit 1
# Two sources of 4 s with sound: H.264 in MP4 at 25 fps, and at 30000/1001
# in Matroska.
ffmpeg -nostdin -loglevel error -y -f lavfi -i color=c=0x202020:size=320x240:rate=25 \
  -f lavfi -i sine=frequency=440:sample_rate=44100 -t 4 -c:v libx264 -preset ultrafast -pix_fmt yuv420p \
  -c:a aac -shortest src.mp4 || { echo "cannot make the MP4"; exit 1; }
ffmpeg -nostdin -loglevel error -y -f lavfi -i color=c=0x202020:size=352x288:rate=30000/1001 \
  -f lavfi -i sine=frequency=440:sample_rate=48000 -t 4 -c:v libx264 -preset ultrafast -pix_fmt yuv420p \
  -c:a aac -shortest src.mkv || { echo "cannot make the MKV"; exit 1; }
# One long syllable, pressed at frame 25 and released at 100 (1 s to 4 s at
# 25 fps), then a short one.
printf '&Laaaaaaaaa &b\r\n' > song.txt
printf '25 75\r\n80 90\r\n' > song.frm

video_facts() {  # FILE: width,height,rate,frames
  ffprobe -v error -select_streams v:0 -count_frames \
    -show_entries stream=width,height,r_frame_rate,nb_read_frames -of csv=p=0 "$1"
}
# Red pixels (the sung colour) of the picture at a time.
red_at() {  # FILE SECONDS
  ffmpeg -nostdin -loglevel error -y -ss "$2" -i "$1" -frames:v 1 -f rawvideo -pix_fmt rgb24 - |
    od -An -v -tu1 -w3 | awk '$1 > 150 && $2 < 90 && $3 < 90 { n++ } END { print n + 0 }'
}

for src in src.mp4 src.mkv; do
  "$GEN" --video "$src" song.txt song.frm "$src.ass" 2>"$LOGS/err.txt" || fail "$src: zarbel-gen: $(cat "$LOGS/err.txt")"
  if ! "$RENDER" "$src" "$src.ass" "out-$src" 2>"$LOGS/render.txt"; then
    fail "$src: render: $(tail -n 2 "$LOGS/render.txt")"
    continue
  fi
  grep -q 'left' "$LOGS/render.txt" && pass || fail "$src: no progress with time left shown"
  check_eq "$(video_facts "out-$src")" "$(video_facts "$src")" "$src: size, rate and frame count"
  check_eq "$(ffprobe -v error -select_streams v:0 -show_entries stream=codec_name -of csv=p=0 "out-$src")" \
    h264 "$src: the picture codec"
  check_eq "$(ffprobe -v error -select_streams a:0 -show_entries stream=codec_name -of csv=p=0 "out-$src")" \
    aac "$src: the sound codec"
  check_eq "$(ls -a | grep -c '^\.out-')" 0 "$src: no partial file left"
  # The first syllable is sung from frame 25 to 75: at 25 fps 1 s to 3 s, at
  # 30000/1001 0.834 s to 2.503 s.  At its middle, about half the red of
  # its end.
  if [ "$src" = src.mp4 ]; then mid=2.0 full=2.9; else mid=1.67 full=2.45; fi
  half=$(red_at "out-$src" "$mid") whole=$(red_at "out-$src" "$full")
  if [ "$whole" -gt 0 ] && [ $((half * 100 / whole)) -ge 30 ] && [ $((half * 100 / whole)) -le 70 ]; then
    pass
  else
    fail "$src: the syllable at its middle is not half filled ($half red pixels of $whole)"
  fi
done

# A named OUT is replaced; the default one is never.
printf 'old' > named.mp4
"$RENDER" src.mp4 src.mp4.ass named.mp4 2>/dev/null
check_eq "$?" 0 "a named OUT is replaced"
cmp -s <(printf old) named.mp4 && fail "the named OUT kept its old bytes" || pass
printf 'mine' > src-karaoke.mp4

# Bad inputs: each a message, exit code 2, nothing written in the folder.
mkdir adir nofolder_parent
printf 'not a video' > text.mp4
printf '' > empty.ass
printf '{0}{10}la\r\n' > frames.frm
BAD=(
  "no argument||give a video and a subtitle file"
  "one argument|src.mp4|give a video and a subtitle file"
  "four arguments|src.mp4 src.mp4.ass a.mp4 b.mp4|give a video and a subtitle file"
  "an unknown option|--fast src.mp4 src.mp4.ass|unknown option: --fast"
  "a missing video|none.mp4 src.mp4.ass|no such video file: none.mp4"
  "a folder as the video|adir src.mp4.ass|the video is not a readable file: adir"
  "a file ffmpeg cannot read|text.mp4 src.mp4.ass|ffmpeg cannot read the video: text.mp4"
  "a missing subtitle file|src.mp4 none.ass|no such subtitle file: none.ass"
  "the frame file as subtitles|src.mp4 frames.frm|the subtitles must be .ass"
  "empty subtitles|src.mp4 empty.ass|the subtitle file is empty: empty.ass"
  "an OUT of no known format|src.mp4 src.mp4.ass out.xyz|cannot tell the format from the name"
  "an OUT in no folder|src.mp4 src.mp4.ass nofolder/out.mp4|no such folder for the video to write: nofolder"
  "a folder as OUT|src.mp4 src.mp4.ass adir.mp4|the video to write is a folder"
  "the default OUT already there|src.mp4 src.mp4.ass|src-karaoke.mp4 is already there"
  "OUT on the video|src.mp4 src.mp4.ass src.mp4|the video to write is an input"
)
mkdir adir.mp4
for entry in "${BAD[@]}"; do
  IFS='|' read -r name args message <<<"$entry"
  before=$(find . -printf '%p %s %T@\n' | sort | md5sum)
  # shellcheck disable=SC2086  # the arguments are words by design
  "$RENDER" $args >"$LOGS/out.txt" 2>"$LOGS/err.txt"
  code=$?
  check_eq "$code" 2 "$name: exit code"
  grep -qF -- "$message" "$LOGS/err.txt" && pass || fail "$name: message '$message' not in: $(cat "$LOGS/err.txt")"
  check_eq "$(find . -printf '%p %s %T@\n' | sort | md5sum)" "$before" "$name: something was written"
done
check_eq "$(cat src-karaoke.mp4)" mine "the default OUT already there is kept"

echo "$PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
