#!/usr/bin/env bash
# Times the user's own song: any video ffmpeg reads (MP4, MKV, AVI, WebM ...)
# and a lyrics file go into a song folder, the video is converted into an AVI
# that the program's video pane can play, and Zarbel.exe starts under Wine
# with its chooser in that folder.
#
#   scripts/time-song.sh [--full-size] VIDEO LYRICS [FOLDER]
#
# FOLDER defaults to a folder beside the video named after it.  Every input
# is checked before anything is made or started.  Exit code: 2 for a usage
# error or an input that cannot be used, 1 when the folder, the program or
# the conversion cannot be made, else the program's own exit code.
#
# ZARBEL_EXE names a Zarbel.exe to use instead of building one; DISPLAY and
# WINEPREFIX are honoured when set (else a virtual display and the Wine
# prefix run/wineprefix of our own).
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
ME=time-song

usage() {
  cat <<EOF
usage: scripts/time-song.sh [--full-size] VIDEO LYRICS [FOLDER]

  VIDEO      any video ffmpeg reads (MP4, MKV, AVI, WebM ...)
  LYRICS     the lyrics: an "&" before every syllable, a "|" where a line splits
  FOLDER     the song folder (default: beside VIDEO, named after it)
  --full-size  keep the video's own size (default: at most 640 pixels wide)

The video is converted into FOLDER as an AVI the program's pane plays
(Microsoft Video 1, PCM sound, the same frame rate and pictures); a second
run reuses it while the source is unchanged.  Zarbel.exe then starts under
Wine in FOLDER: pick the AVI in its chooser.
EOF
}

die() {  # CODE MESSAGE
  echo "$ME: $2" >&2
  exit "$1"
}

# --- arguments and inputs: all checked before anything is made -------------

FULL_SIZE=0
ARGS=()
for arg in "$@"; do
  case $arg in
    -h|--help) usage; exit 0 ;;
    --full-size) FULL_SIZE=1 ;;
    -*) usage >&2; die 2 "unknown option: $arg" ;;
    *) ARGS+=("$arg") ;;
  esac
done
if [ ${#ARGS[@]} -lt 2 ] || [ ${#ARGS[@]} -gt 3 ]; then
  usage >&2
  die 2 "give a video and a lyrics file, and optionally the song folder"
fi
VIDEO=${ARGS[0]} LYRICS=${ARGS[1]}

for tool in ffmpeg ffprobe wine; do
  command -v "$tool" >/dev/null || die 2 "$tool is missing: run scripts/install-deps.sh first"
done
if [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb >/dev/null || die 2 "no DISPLAY and no Xvfb: run scripts/install-deps.sh first"
fi

[ -e "$VIDEO" ] || die 2 "no such video file: $VIDEO"
{ [ -f "$VIDEO" ] && [ -r "$VIDEO" ]; } || die 2 "the video is not a readable file: $VIDEO"
[ -e "$LYRICS" ] || die 2 "no such lyrics file: $LYRICS"
{ [ -f "$LYRICS" ] && [ -r "$LYRICS" ]; } || die 2 "the lyrics are not a readable file: $LYRICS"
# Every syllable starts with "&"; without one there is nothing to time.
grep -q '&' "$LYRICS" ||
  die 2 "the lyrics file has no syllable mark \"&\" (put one before every syllable): $LYRICS"

VIDEO=$(realpath "$VIDEO") LYRICS=$(realpath "$LYRICS")
if ! probe_error=$(ffprobe -v error -show_entries format=format_name -of csv=p=0 "$VIDEO" 2>&1 >/dev/null) ||
   [ -z "$(ffprobe -v error -show_entries format=format_name -of csv=p=0 "$VIDEO" 2>/dev/null)" ]; then
  die 2 "ffmpeg cannot read the video: $VIDEO${probe_error:+ ($(printf '%s' "$probe_error" | head -n1))}"
fi

# The first video stream that is a moving picture (not a cover image).
probe_video() {  # -> "index,codec,width,height,sar,r_frame_rate,avg_frame_rate,start_time,nb_frames,attached_pic"
  ffprobe -v error -select_streams v -show_entries \
    stream=index,codec_name,width,height,sample_aspect_ratio,r_frame_rate,avg_frame_rate,nb_frames,start_time:stream_disposition=attached_pic \
    -of csv=p=0 "$1" 2>/dev/null | awk -F, '$NF == 0 { print; exit }'
}
VINFO=$(probe_video "$VIDEO")
[ -n "$VINFO" ] || die 2 "the video has no pictures (sound only?): $VIDEO"
IFS=, read -r V_INDEX V_CODEC V_WIDTH V_HEIGHT V_SAR V_RATE V_AVG _ V_FRAMES _ <<<"$VINFO"
FORMAT=$(ffprobe -v error -show_entries format=format_name -of csv=p=0 "$VIDEO")
A_CODEC=$(ffprobe -v error -select_streams a:0 -show_entries stream=codec_name -of csv=p=0 "$VIDEO" | head -n1)
A_CHANNELS=$(ffprobe -v error -select_streams a:0 -show_entries stream=channels -of csv=p=0 "$VIDEO" | head -n1)
{ [[ "$V_WIDTH" =~ ^[0-9]+$ ]] && [ "$V_WIDTH" -gt 0 ] && [[ "$V_HEIGHT" =~ ^[0-9]+$ ]] && [ "$V_HEIGHT" -gt 0 ]; } ||
  die 2 "the video's pictures have no size ffmpeg can tell: $VIDEO"

# The source's exact rate, as a fraction; a stream whose nominal rate is a
# time base rather than a rate (some MKV and WebM files) gives its average.
rate_ok() { [[ "$1" =~ ^[1-9][0-9]*/[1-9][0-9]*$ ]] && [ $(( ${1%/*} / ${1#*/} )) -le 240 ]; }
RATE=$V_RATE
rate_ok "$RATE" || RATE=$V_AVG
rate_ok "$RATE" || die 2 "the video has no frame rate ffmpeg can tell: $VIDEO"

BASE=$(basename "$VIDEO")
BASE=${BASE%.*}
FOLDER=${ARGS[2]:-$(dirname "$VIDEO")/$BASE}
if [ -e "$FOLDER" ] && [ ! -d "$FOLDER" ]; then die 2 "the song folder is a file: $FOLDER"; fi

# --- the song folder ----------------------------------------------------------

mkdir -p "$FOLDER" || die 1 "cannot make the song folder: $FOLDER"
FOLDER=$(realpath "$FOLDER")

if [ -n "${ZARBEL_EXE:-}" ]; then
  [ -f "$ZARBEL_EXE" ] || die 1 "ZARBEL_EXE names no file: $ZARBEL_EXE"
  EXE=$ZARBEL_EXE
else
  (cd "$ROOT" && { [ -f build/windows/build.ninja ] || cmake --preset windows >/dev/null; } &&
    cmake --build --preset windows >/dev/null) || die 1 "the program does not build (see: cmake --build --preset windows)"
  EXE=$ROOT/build/windows/Zarbel.exe
fi
cp "$EXE" "$FOLDER/Zarbel.exe" || die 1 "cannot copy the program into $FOLDER"
# The program reads its lyrics as "Zarbel.in" beside itself.
if [ "$LYRICS" != "$FOLDER/Zarbel.in" ]; then
  cp "$LYRICS" "$FOLDER/Zarbel.in" || die 1 "cannot copy the lyrics into $FOLDER"
fi
# The sound panel on, in a folder that has no choice of its own yet: the
# AVI made below has PCM sound, which the panel draws.
if ! grep -qs '^\[sound\]' "$FOLDER/Zarbel.ini"; then
  printf '[sound]\r\npanel=1\r\n' >>"$FOLDER/Zarbel.ini" || die 1 "cannot write $FOLDER/Zarbel.ini"
fi

# --- the video the pane plays ---------------------------------------------------

# Wine's player decodes only its own codecs (Microsoft Video 1, Cinepak, RLE);
# such an AVI with PCM sound, or none, plays as it is.
playable=0
if [[ "$FORMAT" == avi ]] && [[ "$V_CODEC" =~ ^(msvideo1|cinepak|msrle)$ ]] &&
   { [ -z "$A_CODEC" ] || [[ "$A_CODEC" == pcm_* ]]; }; then
  playable=1
fi

fmt_time() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }

# The picture size: a multiple of 4 each way (Microsoft Video 1 codes 4x4
# blocks), at most 640 wide unless the full size is asked for, with the
# shape the source is shown with (its pixel aspect made square).
picture_size() {
  local sar_n=1 sar_d=1
  if [[ "$V_SAR" =~ ^([1-9][0-9]*):([1-9][0-9]*)$ ]]; then sar_n=${BASH_REMATCH[1]} sar_d=${BASH_REMATCH[2]}; fi
  local w=$((V_WIDTH * sar_n / sar_d)) h=$V_HEIGHT
  if [ "$FULL_SIZE" = 0 ] && [ "$w" -gt 640 ]; then
    h=$(( (h * 640 + w / 2) / w )) w=640
  fi
  w=$((w / 4 * 4)) h=$(( (h + 2) / 4 * 4 ))
  [ "$w" -ge 4 ] || w=4
  [ "$h" -ge 4 ] || h=4
  echo "$w $h"
}

# The source's pictures: counted from its packets when the header does not say.
source_frames() {
  if [[ "$V_FRAMES" =~ ^[0-9]+$ ]] && [ "$V_FRAMES" -gt 0 ]; then echo "$V_FRAMES"; return; fi
  ffprobe -v error -select_streams "$V_INDEX" -count_packets -show_entries stream=nb_read_packets \
    -of csv=p=0 "$VIDEO" 2>/dev/null | head -n1
}

# Converts with a progress line; false when ffmpeg fails.
convert_video() {  # OUTPUT
  local out=$1 part="$1.part" log="$FOLDER/.$BASE.ffmpeg.log" total size w h
  total=$(source_frames)
  [[ "$total" =~ ^[0-9]+$ ]] || total=0
  read -r w h <<<"$(picture_size)"
  # Where each picture goes: an AVI has no time stamps, its n-th picture is
  # shown in the n-th time slot, so an AVI source's pictures are numbered
  # in the order they come out of the decoder (the stamps ffmpeg makes up for
  # packed B-frames would put some two slots late).  Other files carry time
  # stamps: each picture goes in the slot of its stamp at the source's rate,
  # a slot with no picture (a leading delay, a gap) is left empty, which the
  # player shows as the picture before, and no picture is doubled.
  local filter="scale=$w:$h,setsar=1" timing=(-r "$RATE" -fps_mode vfr)
  if [[ "$FORMAT" == avi ]]; then
    filter="setpts=N/(FRAME_RATE*TB),$filter"
    timing=(-r "$RATE" -fps_mode passthrough)
  fi
  local vcodec=(-c:v msvideo1 -pix_fmt rgb555le -vf "$filter"
                # A key frame every 13 pictures: the program shows a still
                # after a seek by decoding from the key frame before it, at
                # most 12 frames.  Every picture a key frame would make the
                # file several times as big.
                -keyint_min 12 "${timing[@]}")
  if [[ "$FORMAT" == avi ]] && [[ "$V_CODEC" =~ ^(msvideo1|cinepak|msrle)$ ]]; then
    vcodec=(-c:v copy)   # only the sound needs converting
    w=$V_WIDTH h=$V_HEIGHT
  fi
  local audio=(-an)
  if [ -n "$A_CODEC" ]; then
    audio=(-map 0:a:0 -c:a pcm_s16le)
    [[ "$A_CHANNELS" =~ ^[0-9]+$ ]] && [ "$A_CHANNELS" -gt 2 ] && audio+=(-ac 2)
  fi
  echo "Converting $VIDEO ($V_CODEC ${V_WIDTH}x$V_HEIGHT, $RATE fps, $total frames) into $out (${w}x$h)"
  local start=$SECONDS start_ms=$(( $(date +%s%N) / 1000000 )) done=0
  ffmpeg -nostdin -y -v error -nostats -progress pipe:1 -i "$VIDEO" -map "0:$V_INDEX" "${vcodec[@]}" \
      "${audio[@]}" -f avi "$part" 2>"$log" |
    while IFS='=' read -r key value; do
      # The source's header may count a few more pictures than it holds.
      if [ "$key" = progress ] && [ "$value" = end ]; then
        printf '\r  100 %%  %d/%d frames, 0:00 left ' "$done" "$done"
        continue
      fi
      [ "$key" = frame ] || continue
      done=$value
      [ "$total" -gt 0 ] || continue
      local pct=$((done * 100 / total)) elapsed=$(( $(date +%s%N) / 1000000 - start_ms )) left=0
      [ "$pct" -le 100 ] || pct=100
      # Rounded up: "0:00 left" only at the end.
      [ "$done" -gt 0 ] && left=$(( (elapsed * (total - done) / done + 999) / 1000 ))
      [ "$left" -ge 0 ] || left=0
      printf '\r  %3d %%  %d/%d frames, %s left ' "$pct" "$done" "$total" "$(fmt_time "$left")"
    done
  local status=${PIPESTATUS[0]}
  echo
  if [ "$status" -ne 0 ] || [ ! -s "$part" ]; then
    echo "$ME: ffmpeg could not convert the video:" >&2
    tail -n 5 "$log" >&2
    rm -f "$part"
    return 1
  fi
  mv -f "$part" "$out"
  rm -f "$log"
  local frames seconds=$((SECONDS - start))
  frames=$(ffprobe -v error -select_streams v:0 -count_packets -show_entries stream=nb_read_packets -of csv=p=0 "$out")
  size=$(stat -c %s "$out")
  echo "Converted in $(fmt_time "$seconds"): $frames frames of ${w}x$h at $RATE fps, $(( (size + 524288) / 1048576 )) MB."
}

SONG_AVI="$FOLDER/$BASE.avi"
if [ "$playable" = 1 ]; then
  if [ "$VIDEO" != "$SONG_AVI" ]; then
    ln -sfn "$VIDEO" "$SONG_AVI" 2>/dev/null || cp "$VIDEO" "$SONG_AVI" || die 1 "cannot put the video into $FOLDER"
  fi
  echo "The pane plays $VIDEO as it is: it is $SONG_AVI in the song folder."
else
  # What the converted file was made from: the source's name, size and time,
  # and the options that shape the result.
  STAMP="$FOLDER/.$BASE.avi.source"
  stamp="$VIDEO $(stat -c '%s %Y' "$VIDEO") full-size=$FULL_SIZE keyint=12"
  if [ -s "$SONG_AVI" ] && [ -f "$STAMP" ] && [ "$(cat "$STAMP")" = "$stamp" ]; then
    echo "Reusing $SONG_AVI: $VIDEO has not changed since it was converted."
  else
    rm -f "$STAMP"
    convert_video "$SONG_AVI" || exit 1
    printf '%s\n' "$stamp" >"$STAMP"
  fi
fi

# --- the program under Wine -------------------------------------------------------

export WINEPREFIX="${WINEPREFIX:-$ROOT/run/wineprefix}" WINEARCH=${WINEARCH:-win64} WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
# shellcheck source=scripts/wine-session.sh
source "$ROOT/scripts/wine-session.sh"
own_display_if_none 1280x1024
prepare_prefix
# Without a window manager Wine must place its windows itself.  A prefix the
# user named keeps its own setting.
if [ -n "$OWN_DISPLAY" ]; then
  "${WINE_LOCALE[@]}" wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
elif [ "$WINEPREFIX" = "$ROOT/run/wineprefix" ]; then
  "${WINE_LOCALE[@]}" wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d Y /f >/dev/null 2>&1
fi

# The open-file dialog starts in the folder it was last used in, by
# program name: forgotten, so that the chooser opens in the song folder.
"${WINE_LOCALE[@]}" wine reg delete 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\ComDlg32\LastVisitedMRU' /f \
  >/dev/null 2>&1

echo "Starting $FOLDER/Zarbel.exe: pick $(basename "$SONG_AVI") in the chooser, play it with"
echo "the pane's Play button and click on the window for every syllable."
cd "$FOLDER" || exit 1
status=0
# Wine's own chatter goes to a log, not over the instructions above.
"${WINE_LOCALE[@]}" wine "$FOLDER/Zarbel.exe" 2>"$FOLDER/.wine.log" || status=$?

# Where the program wrote: the names it keeps in Zarbel.ini, else its defaults.
ini_file() {  # SECTION DEFAULT -> Unix path
  local name=""
  if [ -f "$FOLDER/Zarbel.ini" ]; then
    name=$(iconv -f CP1252 -t UTF-8 "$FOLDER/Zarbel.ini" 2>/dev/null | tr -d '\r' |
      awk -v s="[$1]" 'tolower($0) == s { on = 1; next } /^\[/ { on = 0 } on && tolower($0) ~ /^filename=/ { sub(/^[^=]*=/, ""); print; exit }')
  fi
  [ -n "$name" ] || { echo "$FOLDER/$2"; return; }
  if [[ "$name" =~ ^[Zz]:\\ ]]; then
    name=${name:2}
    echo "${name//\\//}"
  else
    "${WINE_LOCALE[@]}" winepath -u "$name" 2>/dev/null || echo "$name"
  fi
}
echo "Zarbel ended with exit code $status."
[ "$status" -eq 0 ] || echo "  Wine's messages: $FOLDER/.wine.log"
echo "Click log:     $(ini_file frames Zarbel.frm)"
subtitles=$(ini_file output Zarbel.out)
if [ -f "$subtitles" ]; then
  echo "Subtitle file: $subtitles"
else
  echo "Subtitle file: $subtitles (not written yet: Fichier > \"Génerer !\" writes it)"
fi
exit "$status"
