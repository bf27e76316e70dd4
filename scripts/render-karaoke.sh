#!/usr/bin/env bash
# Burns the karaoke into the original video, to share it: every picture at
# the video's own size, rate and time, the subtitles drawn by libass.
#
#   scripts/render-karaoke.sh VIDEO SUBTITLE [OUT]
#
# SUBTITLE is the ASS (or SRT, WebVTT) that Zarbel wrote.  OUT defaults to
# VIDEO's name with "-karaoke.mp4" beside it, and is never replaced unless it
# was named.  OUT's extension chooses the format: .mp4, .mov and .mkv get
# H.264 and AAC, .webm VP9 and Opus.  Every input is checked before anything
# is written; the video is written beside OUT and renamed once whole.
# Exit code: 2 for a usage error or an input that cannot be used, 1 when the
# rendering fails (OUT is then as it was), 0 when OUT was written.
set -uo pipefail
ME=render-karaoke

usage() {
  cat <<EOF
usage: scripts/render-karaoke.sh VIDEO SUBTITLE [OUT]

  VIDEO     the original video (any video ffmpeg reads)
  SUBTITLE  the karaoke subtitles: .ass (as Zarbel writes them), .ssa, .srt or .vtt
  OUT       the video to write (default: VIDEO-karaoke.mp4 beside VIDEO);
            .mp4, .mov, .mkv: H.264 and AAC; .webm: VP9 and Opus
EOF
}

die() {  # CODE MESSAGE
  echo "$ME: $2" >&2
  exit "$1"
}

# --- arguments and inputs: all checked before anything is written ----------

ARGS=()
for arg in "$@"; do
  case $arg in
    -h|--help) usage; exit 0 ;;
    -?*) usage >&2; die 2 "unknown option: $arg" ;;
    *) ARGS+=("$arg") ;;
  esac
done
if [ ${#ARGS[@]} -lt 2 ] || [ ${#ARGS[@]} -gt 3 ]; then
  usage >&2
  die 2 "give a video and a subtitle file, and optionally the video to write"
fi
VIDEO=${ARGS[0]} SUBTITLE=${ARGS[1]}
NAMED_OUT=0
if [ ${#ARGS[@]} -eq 3 ]; then
  OUT=${ARGS[2]} NAMED_OUT=1
else
  base=${VIDEO%.*}
  [ -n "$base" ] || base=$VIDEO
  OUT=$base-karaoke.mp4
fi

for tool in ffmpeg ffprobe; do
  command -v "$tool" >/dev/null || die 2 "$tool is missing: run scripts/install-deps.sh first"
done
# Read whole: grep -q would stop ffmpeg mid-write, which pipefail counts.
filters=$(ffmpeg -hide_banner -filters 2>/dev/null)
[[ $filters == *' subtitles '* ]] ||
  die 2 "this ffmpeg cannot draw subtitles (it was built without libass)"

[ -e "$VIDEO" ] || die 2 "no such video file: $VIDEO"
{ [ -f "$VIDEO" ] && [ -r "$VIDEO" ]; } || die 2 "the video is not a readable file: $VIDEO"
[ -e "$SUBTITLE" ] || die 2 "no such subtitle file: $SUBTITLE"
{ [ -f "$SUBTITLE" ] && [ -r "$SUBTITLE" ]; } || die 2 "the subtitles are not a readable file: $SUBTITLE"
case ${SUBTITLE,,} in
  *.ass|*.ssa|*.srt|*.vtt) ;;
  *) die 2 "the subtitles must be .ass, .ssa, .srt or .vtt (Zarbel's frame file is for Zarbel only): $SUBTITLE" ;;
esac
[ -s "$SUBTITLE" ] || die 2 "the subtitle file is empty: $SUBTITLE"

case ${OUT,,} in
  *.mp4|*.m4v) MUXER=mp4 VCODEC=(-c:v libx264 -preset medium -crf 18 -pix_fmt yuv420p) ACODEC=(-c:a aac -b:a 192k) ;;
  *.mov) MUXER=mov VCODEC=(-c:v libx264 -preset medium -crf 18 -pix_fmt yuv420p) ACODEC=(-c:a aac -b:a 192k) ;;
  *.mkv) MUXER=matroska VCODEC=(-c:v libx264 -preset medium -crf 18 -pix_fmt yuv420p) ACODEC=(-c:a aac -b:a 192k) ;;
  *.webm) MUXER=webm VCODEC=(-c:v libvpx-vp9 -crf 30 -b:v 0 -row-mt 1) ACODEC=(-c:a libopus -b:a 160k) ;;
  *) die 2 "cannot tell the format from the name (use .mp4, .mov, .mkv or .webm): $OUT" ;;
esac
if [ -d "$OUT" ]; then die 2 "the video to write is a folder: $OUT"; fi
if [ -e "$OUT" ] || [ -L "$OUT" ]; then
  [ "$NAMED_OUT" = 1 ] || die 2 "$OUT is already there: name it as OUT to replace it"
  [ -f "$OUT" ] || die 2 "the video to write is not a plain file: $OUT"
fi
OUT_DIR=$(dirname -- "$OUT")
[ -d "$OUT_DIR" ] || die 2 "no such folder for the video to write: $OUT_DIR"
[ -w "$OUT_DIR" ] || die 2 "the folder of the video to write cannot be written: $OUT_DIR"
if [ -e "$OUT" ]; then
  for input in "$VIDEO" "$SUBTITLE"; do
    [ "$OUT" -ef "$input" ] && die 2 "the video to write is an input: $OUT"
  done
fi

if ! probe=$(ffprobe -v error -select_streams V:0 -show_entries stream=width,height,r_frame_rate \
               -show_entries format=duration -of default=noprint_wrappers=1 -- "file:$(realpath -- "$VIDEO")" 2>&1); then
  die 2 "ffmpeg cannot read the video: $VIDEO ($(printf '%s' "$probe" | head -n1))"
fi
value() { printf '%s\n' "$probe" | sed -n "s/^$1=//p" | head -n1; }
WIDTH=$(value width) HEIGHT=$(value height) RATE=$(value r_frame_rate) DURATION=$(value duration)
[ -n "$WIDTH" ] && [ -n "$HEIGHT" ] || die 2 "the video has no pictures: $VIDEO"

# --- rendering --------------------------------------------------------------

# The subtitles go through a folder of our own, whose name the filter reads
# without escapes whatever the user's name holds.
WORK=$(mktemp -d "${TMPDIR:-/tmp}/render-karaoke.XXXXXX") || die 1 "cannot make a scratch folder"
ext=${SUBTITLE##*.}
cp -- "$SUBTITLE" "$WORK/subtitles.${ext,,}" || { rm -rf -- "$WORK"; die 1 "cannot copy the subtitles"; }
# Beside OUT, made here so that no other file is taken; renamed once whole.
OUT_NAME=$(basename -- "$OUT")
PARTIAL=$(mktemp -- "$OUT_DIR/.${OUT_NAME}.XXXXXX") || { rm -rf -- "$WORK"; die 1 "cannot write in $OUT_DIR"; }
cleanup() { rm -rf -- "$WORK"; [ -n "${PARTIAL:-}" ] && rm -f -- "$PARTIAL"; }
trap cleanup EXIT
trap 'exit 1' INT TERM

echo "$ME: $VIDEO (${WIDTH}x${HEIGHT}, $RATE frames per second) with $SUBTITLE -> $OUT" >&2
start=$(date +%s)
# Every picture keeps its own time slot (no frame dropped or doubled), and
# the sound is encoded once; a video without sound stays without.
ffmpeg -nostdin -hide_banner -loglevel error -y -i "file:$(realpath -- "$VIDEO")" \
  -map 0:V:0 -map '0:a:0?' -vf "subtitles=filename=$WORK/subtitles.${ext,,}" -fps_mode passthrough \
  "${VCODEC[@]}" "${ACODEC[@]}" -movflags +faststart -f "$MUXER" -progress pipe:1 -nostats "$PARTIAL" |
while IFS='=' read -r key val; do
  [ "$key" = out_time_us ] || continue
  case $val in ''|*[!0-9]*) continue ;; esac
  [ -n "$DURATION" ] || continue
  awk -v t="$val" -v d="$DURATION" -v s="$start" -v now="$(date +%s)" 'BEGIN {
    done = t / 1e6; if (d <= 0) exit; p = 100 * done / d; if (p > 100) p = 100;
    spent = now - s; left = (done > 0) ? spent * (d - done) / done : 0; if (left < 0) left = 0;
    printf "\r%5.1f%%  %d:%02d left  ", p, int(left / 60), int(left % 60) > "/dev/stderr" }'
done
status=${PIPESTATUS[0]}
echo >&2
if [ "$status" -ne 0 ] || [ ! -s "$PARTIAL" ]; then
  die 1 "the rendering failed (ffmpeg exit $status); $OUT is as it was"
fi
mv -f -- "$PARTIAL" "$OUT" || die 1 "cannot put the video in place: $OUT"
PARTIAL=
chmod 644 -- "$OUT" 2>/dev/null
echo "$ME: wrote $OUT in $(( $(date +%s) - start )) s" >&2
