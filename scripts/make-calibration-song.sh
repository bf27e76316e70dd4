#!/usr/bin/env bash
# Makes the calibration song: a short video whose picture flashes white and
# whose sound beeps at known frames, the lyrics with one syllable per burst,
# and the known frames beside the video, for the program to measure the
# user's own reaction lags against.
#
#   scripts/make-calibration-song.sh [--fps N] FOLDER
#
# Writes FOLDER/calibration.avi (Microsoft Video 1 at 60 frames per second or N,
# PCM sound: a 1 kHz tone during each burst), FOLDER/calibration.bursts (one
# line "first-frame end-frame" per burst, the end being the first frame after
# it, as a click log holds a press and a release) and FOLDER/Zarbel.in (the
# lyrics: the bursts counted in French, four to a line).  Exit code 2 for a
# usage error, 1 when a file cannot be made.
set -uo pipefail
ME=make-calibration-song

die() {  # CODE MESSAGE
  echo "$ME: $2" >&2
  exit "$1"
}

# At 60 frames per second a frame is 16.7 ms: the frame read at a tap is at
# most that far before it, a small part of a reaction time.  Another rate
# makes the same song for a test of the offsets at that rate.
FPS=60
case ${1:-} in
  -h|--help) echo "usage: scripts/make-calibration-song.sh [--fps N] FOLDER"; exit 0 ;;
  --fps) FPS=${2:-}; shift 2 ;;
esac
if [ $# -ne 1 ] || ! [[ $FPS =~ ^[1-9][0-9]?[0-9]?$ ]]; then
  echo "usage: scripts/make-calibration-song.sh [--fps N] FOLDER   (N from 1 to 999)" >&2
  exit 2
fi
FOLDER=$1
command -v ffmpeg >/dev/null || die 2 "ffmpeg is missing: run scripts/install-deps.sh first"
if [ -e "$FOLDER" ] && [ ! -d "$FOLDER" ]; then die 2 "the folder is a file: $FOLDER"; fi
mkdir -p "$FOLDER" || die 1 "cannot make the folder: $FOLDER"

# The first burst comes after 4 s, for the user to settle after Play.  Eight bursts come
# at a regular beat (every 1.25 s, 0.25 s long), then sixteen at irregular
# starts and of lengths from 0.15 s to 1.2 s, so that a user cannot tap on a
# guessed beat.  Gaps of silence are 0.6 s at least: a tap for one burst
# never falls in the next one's window.  All in frames at 60 per second.
FIRST=240
LENGTHS=(15 15 15 15 15 15 15 15 12 48 21 72 9 36 18 60 27 12 54 18 42 15 66 24)
GAPS=(60 60 60 60 60 60 60 60 36 84 48 102 42 66 39 78 54 36 90 45 72 39 60 0)
WORDS=(un deux trois quatre cinq six sept huit neuf dix onze douze treize quatorze
  quinze seize dix-sept dix-huit dix-neuf vingt vingt-et-un vingt-deux vingt-trois vingt-quatre)
TAIL=120  # frames after the last burst

# 60ths of a second to the nearest frame at FPS.
at_rate() { echo $(( ($1 * FPS * 2 + 60) / 120 )); }
bursts=() at=$FIRST
for i in "${!LENGTHS[@]}"; do
  bursts+=("$(at_rate "$at") $(at_rate $((at + LENGTHS[i])))")
  at=$((at + LENGTHS[i] + GAPS[i]))
done
total=$(at_rate $((at + TAIL)))

# The bursts as expressions: frames for the picture, seconds for the sound.
picture="" sound=""
for b in "${bursts[@]}"; do
  read -r s e <<<"$b"
  picture+="${picture:++}between(n\,$s\,$((e - 1)))"
  sound+="${sound:++}between(t\,$s/$FPS\,$e/$FPS)"
done

TMP="$FOLDER/.calibration.avi.part"
ffmpeg -nostdin -loglevel error -y \
  -f lavfi -i "color=c=black:s=320x240:r=$FPS:d=$(awk -v f="$total" -v r="$FPS" 'BEGIN { printf "%.4f", f / r }')" \
  -f lavfi -i "aevalsrc=exprs='0.5*sin(2*PI*1000*t)*gt($sound\,0)':s=44100:d=$(awk -v f="$total" -v r="$FPS" 'BEGIN { printf "%.4f", f / r }')" \
  -vf "drawbox=x=0:y=0:w=iw:h=ih:color=white:t=fill:enable='$picture'" \
  -c:v msvideo1 -pix_fmt rgb555le -g 12 -c:a pcm_s16le -f avi "$TMP" ||
  die 1 "ffmpeg could not make the video in $FOLDER"
mv -f "$TMP" "$FOLDER/calibration.avi" || die 1 "cannot write $FOLDER/calibration.avi"

# CR LF, as the program's own files.
printf '%s\r\n' "${bursts[@]}" >"$FOLDER/calibration.bursts" || die 1 "cannot write $FOLDER/calibration.bursts"
{
  for ((i = 0; i < ${#WORDS[@]}; i += 4)); do
    printf '&%s &%s &%s &%s\r\n' "${WORDS[@]:i:4}"
  done
} >"$FOLDER/Zarbel.in" || die 1 "cannot write $FOLDER/Zarbel.in"
echo "Calibration song: $FOLDER/calibration.avi, ${#bursts[@]} bursts ($FOLDER/calibration.bursts)"
