#!/usr/bin/env bash
# Times the user's own song: any video ffmpeg reads (MP4, MKV, AVI, WebM ...)
# and a lyrics file go into a song folder, the video is converted into an AVI
# that the program's video pane can play, and Zarbel.exe starts under Wine
# with its chooser in that folder.
#
#   scripts/time-song.sh [--full-size] [--convert-only] [--] VIDEO LYRICS [FOLDER]
#
# FOLDER defaults to a folder beside the video named after it.  Every input,
# the display and the Wine prefix are checked before anything is made or
# started; no file the script did not make is replaced, and one run at a
# time uses a folder.  Exit code: 2 for a usage error or an input that
# cannot be used, 1 when the folder, the program or the conversion cannot
# be made (or another run holds the folder), 128+N when stopped by signal N,
# else the program's own exit code.
#
# ZARBEL_EXE names a Zarbel.exe to use instead of building one; DISPLAY and
# WINEPREFIX are honoured when set (else a virtual display and the Wine
# prefix run/wineprefix of our own); ZARBEL_CONVERT_JOBS sets how many
# pieces of the video are converted at once (default: the cores there are).
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
ME=time-song

usage() {
  cat <<EOF
usage: scripts/time-song.sh [--full-size] [--convert-only] [--] VIDEO LYRICS [FOLDER]

  VIDEO      any video ffmpeg reads (MP4, MKV, AVI, WebM ...)
  LYRICS     the lyrics: an "&" before every syllable, a "|" where a line splits
  FOLDER     the song folder (default: beside VIDEO, named after it)
  --full-size     keep the video's own size (default: at most 640 pixels wide)
  --convert-only  make the song folder and its AVI, and start nothing
  --              the names that follow are names, even when they start with "-"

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

warn() {
  echo "$ME: $*" >&2
}

# --- arguments ------------------------------------------------------------------

FULL_SIZE=0 CONVERT_ONLY=0
ARGS=()
options=1
for arg in "$@"; do
  if [ "$options" = 1 ]; then
    case $arg in
      --) options=0; continue ;;
      -h|--help) usage; exit 0 ;;
      --full-size) FULL_SIZE=1; continue ;;
      --convert-only) CONVERT_ONLY=1; continue ;;
      -?*)
        usage >&2
        hint=""
        [ ! -e "$arg" ] || hint=" (a file? put -- before its name)"
        die 2 "unknown option: $arg$hint" ;;
    esac
  fi
  ARGS+=("$arg")
done
if [ ${#ARGS[@]} -lt 2 ] || [ ${#ARGS[@]} -gt 3 ]; then
  usage >&2
  die 2 "give a video and a lyrics file, and optionally the song folder"
fi
VIDEO=${ARGS[0]} LYRICS=${ARGS[1]}

for tool in ffmpeg ffprobe wine flock iconv; do
  command -v "$tool" >/dev/null || die 2 "$tool is missing: run scripts/install-deps.sh first"
done

# --- the video and the lyrics -----------------------------------------------------

[ -e "$VIDEO" ] || die 2 "no such video file: $VIDEO"
{ [ -f "$VIDEO" ] && [ -r "$VIDEO" ]; } || die 2 "the video is not a readable file: $VIDEO"
[ -e "$LYRICS" ] || die 2 "no such lyrics file: $LYRICS"
{ [ -f "$LYRICS" ] && [ -r "$LYRICS" ]; } || die 2 "the lyrics are not a readable file: $LYRICS"

# The lyrics as the program reads them: UTF-16 after its byte-order mark,
# else UTF-8 or cp1252, where "&" is the byte 0x26 and no other character
# holds it.  Every syllable starts with "&"; without one there is nothing
# to time.
mark=$(od -An -tx1 -N2 -- "$LYRICS")
mark=${mark//[[:space:]]/}
case $mark in
  fffe) encoding=UTF-16LE ;;
  feff) encoding=UTF-16BE ;;
  *) encoding=""
     ! LC_ALL=C grep -qa -m1 -P '\x00' -- "$LYRICS" ||
       die 2 "the lyrics look like UTF-16 without a byte-order mark, which the program reads as other characters: save them as UTF-8 (or UTF-16 with its mark): $LYRICS" ;;
esac
if [ -n "$encoding" ]; then
  tail -c +3 -- "$LYRICS" | iconv -f "$encoding" -t UTF-8 2>/dev/null | grep -q '&'
else
  grep -q '&' -- "$LYRICS"
fi || die 2 "the lyrics file has no syllable mark \"&\" (put one before every syllable): $LYRICS"

# Names as given, made absolute without following links: a link's song folder
# goes beside the link and is named after it.  The files themselves, links
# followed, are what the script must never write over.
readarray -d '' -t paths < <(realpath -z -s -- "$VIDEO" "$LYRICS"; realpath -z -- "$VIDEO" "$LYRICS")
VIDEO=${paths[0]} LYRICS=${paths[1]} VIDEO_FILE=${paths[2]} LYRICS_FILE=${paths[3]}

# shellcheck source=scripts/song-video.sh
source "$ROOT/scripts/song-video.sh"
# What ffmpeg tells of the video; not asked again on a folder whose AVI was
# made from this very file.
probe_video() {
  probe_source "$VIDEO" || die 2 "ffmpeg cannot read the video: $VIDEO${PROBE_ERROR:+ ($PROBE_ERROR)}"
  pick_streams
  [ -n "$V_INDEX" ] || die 2 "the video has no pictures (sound only?): $VIDEO"
  { [[ "$V_WIDTH" =~ ^[0-9]+$ ]] && [ "$V_WIDTH" -gt 0 ] && [[ "$V_HEIGHT" =~ ^[0-9]+$ ]] && [ "$V_HEIGHT" -gt 0 ]; } ||
    die 2 "the video's pictures have no size ffmpeg can tell: $VIDEO"
  RATE=$V_RATE
  rate_ok "$RATE" || RATE=$V_AVG
  rate_ok "$RATE" || die 2 "the video has no frame rate ffmpeg can tell: $VIDEO"
}

# --- names the program can use ------------------------------------------------------

# The program takes its folder from a Windows path of cp1252 bytes (Wine's
# Z: drive is the Unix root), at most 245 bytes with its final backslash,
# and its files' names from its chooser, at most 255.  Windows has no names
# with these characters.
windows_path() {  # UNIX_PATH -> Z:\...
  local p=${1//\//\\}
  printf 'Z:%s' "$p"
}
past_ascii() {  # TEXT
  local LC_ALL=C
  [[ "$1" == *[$'\x80'-$'\xff']* ]]
}
cp1252_length() {  # TEXT -> bytes, or nothing when a character has no cp1252 byte
  local bytes
  # Plain ASCII, as most names are, needs no iconv.
  if ! past_ascii "$1"; then echo "${#1}"; return; fi
  bytes=$(printf '%s' "$1" | iconv -f UTF-8 -t CP1252 2>/dev/null | wc -c) || return 1
  [ "$bytes" -gt 0 ] || return 1
  echo "$bytes"
}
name_fault() {  # UNIX_PATH -> what is wrong with it for Windows, or nothing
  local p=$1 c bad='"*?|<>\:'
  if [[ "$p" == *[[:cntrl:]]* ]]; then echo "a control character (a line break?)"; return; fi
  for ((c = 0; c < ${#bad}; c++)); do
    if [[ "$p" == *"${bad:$c:1}"* ]]; then echo "\"${bad:$c:1}\""; return; fi
  done
  cp1252_length "$p" >/dev/null || echo "characters that Windows' Western code page (cp1252) lacks"
}
# A name made from the video's, with what Windows cannot take made "_".
usable_name() {  # NAME
  local n=$1 out="" ch i
  n=${n//[[:cntrl:]]/_}
  n=${n//[\"*?|<>\\:]/_}
  if ! cp1252_length "$n" >/dev/null; then
    for ((i = 0; i < ${#n}; i++)); do
      ch=${n:$i:1}
      if cp1252_length "$ch" >/dev/null; then out+=$ch; else out+=_; fi
    done
    n=$out
  fi
  printf '%s' "$n"
}

NAME=${VIDEO##*/}
# The extension goes; a name without one (or a dot file) keeps its whole name.
BASE=${NAME%.*}
[ -n "$BASE" ] && [ "$BASE" != "$NAME" ] || BASE=$NAME
BASE=$(usable_name "$BASE")
if [ ${#ARGS[@]} -eq 3 ]; then
  FOLDER=$(realpath -s -- "${ARGS[2]}")
else
  FOLDER=${VIDEO%/*}/$BASE
  # A video without an extension has its own name: its folder is told apart.
  [ "$FOLDER" != "$VIDEO" ] || FOLDER="$VIDEO-song"
fi
if [ -e "$FOLDER" ] && [ ! -d "$FOLDER" ]; then die 2 "the song folder is a file: $FOLDER"; fi
fault=$(name_fault "$FOLDER")
[ -z "$fault" ] || die 2 "the song folder's path holds $fault, which the program cannot use: give another FOLDER: $FOLDER"
# "Z:" and the final backslash around it.
folder_bytes=$(( $(cp1252_length "$FOLDER") + 3 ))
[ "$folder_bytes" -le 245 ] ||
  die 2 "the song folder's path is $folder_bytes bytes long as Windows names it ($(windows_path "$FOLDER")\\); the program takes at most 245: give a shorter FOLDER"
if [ -d "$FOLDER" ]; then
  [ -w "$FOLDER" ] || die 2 "the song folder is not writable: $FOLDER"
else
  parent=$(dirname -- "$FOLDER")
  while [ ! -e "$parent" ]; do parent=$(dirname -- "$parent"); done
  { [ -d "$parent" ] && [ -w "$parent" ]; } || die 2 "the song folder cannot be made in $parent: $FOLDER"
fi

# --- what the script keeps ------------------------------------------------------------

# The files this script made in the folder, with their size and time then:
# a file is replaced only when it is listed and unchanged since.  (A folder
# from before the list: the conversion stamp says the script made it.)
MADE="$FOLDER/.time-song.made"
declare -A MADE_FILES=()
if [ -f "$MADE" ]; then
  while IFS=$'\t' read -r made_name made_stat; do MADE_FILES[$made_name]=$made_stat; done <"$MADE"
fi
made_by_us() {  # NAME
  local path="$FOLDER/$1"
  [ -e "$path" ] || [ -L "$path" ] || return 0
  if [ -f "$MADE" ]; then
    [ -n "${MADE_FILES[$1]:-}" ] && [ "${MADE_FILES[$1]}" = "$(stat -c '%s %Y' -- "$path" 2>/dev/null)" ]
    return
  fi
  [ -f "$FOLDER/.${AVI_BASE:-$BASE}.avi.source" ] && case $1 in Zarbel.exe|Zarbel.in|"${AVI_BASE:-$BASE}.avi") return 0 ;; esac
  return 1
}
# Notes a file the script has just written.
note_made() {  # NAME
  local name
  MADE_FILES[$1]=$(stat -c '%s %Y' -- "$FOLDER/$1")
  for name in "${!MADE_FILES[@]}"; do printf '%s\t%s\n' "$name" "${MADE_FILES[$name]}"; done >"$MADE.new" &&
    mv -f "$MADE.new" "$MADE"
}
same_file_content() { [ -f "$1" ] && [ -f "$2" ] && cmp -s -- "$1" "$2"; }

# shellcheck source=scripts/wine-session.sh
source "$ROOT/scripts/wine-session.sh"
find_program

# What a converted AVI was made from (the source's name, size and time, and
# the options that shape the result), and what the AVI was then.
source_stamp() { echo "$VIDEO_FILE $(stat -c '%s %Y' -- "$VIDEO_FILE") full-size=$FULL_SIZE keyint=12 slots=2"; }
stamp_matches() {  # AVI_BASE
  local file="$FOLDER/.$1.avi.source" made="" avi=""
  [ -f "$file" ] && [ -s "$FOLDER/$1.avi" ] || return 1
  { IFS= read -r made; IFS= read -r avi; } <"$file"
  [ "$made" = "$(source_stamp)" ] && [ "$avi" = "$(stat -c '%s %Y' -- "$FOLDER/$1.avi")" ]
}

# The AVI's name: the video's, unless a file of the user's has it (the
# source itself, converted into its own folder): then "NAME-zarbel.avi".
REUSE=0
for AVI_BASE in "$BASE" "$BASE-zarbel"; do
  if stamp_matches "$AVI_BASE"; then REUSE=1; break; fi
done
if [ "$REUSE" = 1 ]; then
  SONG_AVI="$FOLDER/$AVI_BASE.avi"
else
  probe_video
  AVI_BASE=$BASE
  SONG_AVI="$FOLDER/$AVI_BASE.avi"
  if plays_as_is && [ "$(realpath -- "$SONG_AVI" 2>/dev/null)" = "$VIDEO_FILE" ]; then
    :   # the pane plays the source where it is
  elif [ -e "$SONG_AVI" ] || [ -L "$SONG_AVI" ]; then
    if [ "$(realpath -- "$SONG_AVI" 2>/dev/null)" = "$VIDEO_FILE" ] || ! made_by_us "$AVI_BASE.avi"; then
      AVI_BASE="$BASE-zarbel" SONG_AVI="$FOLDER/$BASE-zarbel.avi"
      if { [ -e "$SONG_AVI" ] || [ -L "$SONG_AVI" ]; } && ! made_by_us "$AVI_BASE.avi"; then
        die 2 "the song folder already holds $BASE.avi and $BASE-zarbel.avi of its own, which are left as they are: give another FOLDER"
      fi
    fi
  fi
fi
[ $((folder_bytes + $(cp1252_length "$AVI_BASE.avi"))) -le 255 ] ||
  die 2 "the video's path in the song folder is longer than the 255 bytes the program takes as Windows names it: give a shorter FOLDER"
EXE_IN_PLACE=0 LYRICS_IN_PLACE=0
# The copy keeps the build's time: the same size and time is the same build.
if [ -f "$FOLDER/Zarbel.exe" ]; then
  mapfile -t exe_stats < <(stat -c '%s %Y' -- "$EXE" "$FOLDER/Zarbel.exe")
  if [ "${exe_stats[0]}" = "${exe_stats[1]:-}" ] || same_file_content "$EXE" "$FOLDER/Zarbel.exe"; then EXE_IN_PLACE=1; fi
fi
{ [ "$LYRICS_FILE" = "$FOLDER/Zarbel.in" ] || same_file_content "$LYRICS" "$FOLDER/Zarbel.in"; } && LYRICS_IN_PLACE=1
if [ "$EXE_IN_PLACE" = 0 ] && [ -e "$FOLDER/Zarbel.exe" ] && ! made_by_us Zarbel.exe; then
  die 2 "the song folder already holds a Zarbel.exe of its own, which is left as it is: give another FOLDER: $FOLDER"
fi
if [ "$LYRICS_IN_PLACE" = 0 ] && [ -e "$FOLDER/Zarbel.in" ] && ! made_by_us Zarbel.in; then
  die 2 "the song folder already holds lyrics of its own (Zarbel.in), which are left as they are: give another FOLDER, or give that file as LYRICS: $FOLDER"
fi

# --- the display and the Wine prefix -----------------------------------------------------

export WINEPREFIX="${WINEPREFIX:-$ROOT/run/wineprefix}" WINEARCH=${WINEARCH:-win64} WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
if [ "$CONVERT_ONLY" = 0 ]; then
  if [ -n "${DISPLAY:-}" ]; then
    if command -v xdpyinfo >/dev/null; then
      xdpyinfo >/dev/null 2>&1 || die 2 "no X server answers on DISPLAY=$DISPLAY: start one, or unset DISPLAY for a virtual display of the script's own"
    fi
  else
    command -v Xvfb >/dev/null || die 2 "no DISPLAY and no Xvfb: run scripts/install-deps.sh first"
  fi
  case $WINEPREFIX in /*) ;; *) die 2 "WINEPREFIX must be an absolute path: $WINEPREFIX" ;; esac
  if [ -e "$WINEPREFIX" ]; then
    [ -d "$WINEPREFIX" ] || die 2 "the Wine prefix is not a folder: $WINEPREFIX"
    [ -O "$WINEPREFIX" ] || die 2 "the Wine prefix belongs to another user, and Wine will not use it: $WINEPREFIX"
    [ -w "$WINEPREFIX" ] || die 2 "the Wine prefix is not writable: $WINEPREFIX"
    if [ -f "$WINEPREFIX/system.reg" ] && ! grep -q -m1 '^#arch=win64' "$WINEPREFIX/system.reg"; then
      die 2 "the Wine prefix is a 32-bit one, and Zarbel.exe needs a 64-bit prefix: give another WINEPREFIX: $WINEPREFIX"
    fi
  else
    parent=$(dirname -- "$WINEPREFIX")
    while [ ! -e "$parent" ]; do parent=$(dirname -- "$parent"); done
    { [ -d "$parent" ] && [ -w "$parent" ]; } || die 2 "the Wine prefix cannot be made in $parent: $WINEPREFIX"
  fi
fi

# --- the song folder, one run at a time --------------------------------------------------

mkdir -p -- "$FOLDER" || die 1 "cannot make the song folder: $FOLDER"
# Held until the program ends (its own processes do not get it): a second run
# on the folder would convert into the same files, or start a second program
# writing the same click log.
LOCK="$FOLDER/.time-song.lock"
exec 9>>"$LOCK" || die 1 "cannot make the lock file $LOCK"
if ! flock -n 9; then
  holder=$(cat "$LOCK" 2>/dev/null)
  die 1 "another time-song.sh run${holder:+ (process $holder)} is using the song folder: wait for its program to end, or give another FOLDER: $FOLDER"
fi
echo "$$" >"$LOCK"

if [ "$EXE_IN_PLACE" = 0 ]; then
  cp -p -- "$EXE" "$FOLDER/Zarbel.exe.new" && mv -f -- "$FOLDER/Zarbel.exe.new" "$FOLDER/Zarbel.exe" ||
    die 1 "cannot copy the program into $FOLDER"
  note_made Zarbel.exe
fi
# The program reads its lyrics as "Zarbel.in" beside itself.
if [ "$LYRICS_IN_PLACE" = 0 ]; then
  cp -- "$LYRICS" "$FOLDER/Zarbel.in.new" && mv -f -- "$FOLDER/Zarbel.in.new" "$FOLDER/Zarbel.in" ||
    die 1 "cannot copy the lyrics into $FOLDER"
  note_made Zarbel.in
fi

# A Zarbel.ini the program wrote before names the lyrics it reads: the
# lyrics given here win, the rest of the file stays as it is.
ini_lyrics_name() {  # -> the [input] filename, or nothing
  local name
  name=$(LC_ALL=C awk '{ sub(/\r$/, "") } tolower($0) ~ /^\[input\]/ { on = 1; next } /^\[/ { on = 0 }
    on && tolower($0) ~ /^filename=/ { sub(/^[^=]*=/, ""); print; exit }' "$FOLDER/Zarbel.ini")
  # cp1252 bytes past ASCII read as the text they are.
  if past_ascii "$name"; then
    name=$(printf '%s' "$name" | iconv -f CP1252 -t UTF-8 2>/dev/null)
  fi
  printf '%s' "$name"
}
if [ -f "$FOLDER/Zarbel.ini" ]; then
  named=$(ini_lyrics_name)
  own="$(windows_path "$FOLDER")\\Zarbel.in"
  if [ -n "$named" ] && [ "${named,,}" != "${own,,}" ] && [ "${named,,}" != "zarbel.in" ]; then
    iconv -f CP1252 -t UTF-8 "$FOLDER/Zarbel.ini" | OWN=$own awk '
      { line = $0; sub(/\r$/, "", line) }
      tolower(line) ~ /^\[input\]/ { on = 1; print; next }
      /^\[/ { on = 0 }
      on && tolower(line) ~ /^filename=/ { print "filename=" ENVIRON["OWN"] "\r"; on = 0; next }
      { print }' | iconv -f UTF-8 -t CP1252 >"$FOLDER/Zarbel.ini.new" &&
      mv -f "$FOLDER/Zarbel.ini.new" "$FOLDER/Zarbel.ini" || die 1 "cannot update $FOLDER/Zarbel.ini"
    echo "Zarbel.ini named $named as the lyrics: it now names Zarbel.in, the lyrics given."
  fi
fi
# The sound panel on where the program has no Zarbel.ini yet (a user's own
# is left as it is): the AVI made below has PCM sound, which the panel draws.
if [ ! -e "$FOLDER/Zarbel.ini" ]; then
  printf '[sound]\r\npanel=1\r\n' >"$FOLDER/Zarbel.ini" || die 1 "cannot write $FOLDER/Zarbel.ini"
fi
# The user's reaction-time offsets, measured by scripts/calibrate.sh.
# shellcheck source=scripts/user-offsets.sh
source "$ROOT/scripts/user-offsets.sh"
give_user_offsets "$FOLDER" || die 1 "cannot write the offsets into $FOLDER/Zarbel.ini"

# --- the video the pane plays ---------------------------------------------------

STAMP="$FOLDER/.$AVI_BASE.avi.source"
if [ "$REUSE" = 1 ]; then
  echo "Reusing $SONG_AVI: $VIDEO has not changed since it was converted."
  # What the conversion had to say about the source, said again.
  { read -r _; read -r _; while IFS= read -r line; do echo "$line" >&2; done; } <"$STAMP"
elif plays_as_is && ! more_than_one_riff "$VIDEO_FILE"; then
  if [ "$(realpath -- "$SONG_AVI" 2>/dev/null)" != "$VIDEO_FILE" ]; then
    rm -f -- "$SONG_AVI"
    ln -s -- "$VIDEO_FILE" "$SONG_AVI" 2>/dev/null || cp -- "$VIDEO_FILE" "$SONG_AVI" || die 1 "cannot put the video into $FOLDER"
    note_made "$AVI_BASE.avi"
  fi
  echo "The pane plays $VIDEO as it is: it is $SONG_AVI in the song folder."
else
  rm -f -- "$STAMP"
  stamp=$(source_stamp)
  convert_video "$SONG_AVI" || exit 1
  note_made "$AVI_BASE.avi"
  # A source that holds fewer pictures than its header announces (cut
  # short, damaged) converts what there is, and the user is told.
  warning=""
  announced=$(announced_frames)
  if [[ "$announced" =~ ^[0-9]+$ ]] && [ "$CONVERTED_FRAMES" -lt $((announced - 2 - announced / 100)) ]; then
    warning="$ME: the video's header announces $announced pictures, and only $CONVERTED_FRAMES could be read: the file looks cut short or damaged, and the AVI holds only those $CONVERTED_FRAMES ($(fmt_time $(( CONVERTED_FRAMES * ${RATE#*/} / ${RATE%/*} ))) of $(fmt_time $(( announced * ${RATE#*/} / ${RATE%/*} )))): $VIDEO"
    echo "$warning" >&2
  fi
  { printf '%s\n' "$stamp"; stat -c '%s %Y' "$SONG_AVI"; [ -z "$warning" ] || printf '%s\n' "$warning"; } >"$STAMP"
fi

if [ "$CONVERT_ONLY" = 1 ]; then
  echo "The song folder is ready: $FOLDER (pick $(basename -- "$SONG_AVI") in the program's chooser)."
  exit 0
fi

# The original video, whose own rate, size and pictures the exports and the
# rendering use: one line, its full path.
printf '%s\n' "$VIDEO" >"$FOLDER/source.txt"

# --- the program under Wine -------------------------------------------------------

own_display_if_none 1280x1024 || die 1 "the virtual display did not start (see $ROOT/run/xvfb.log)"
prepare_prefix 9>&- || die 1 "the Wine prefix could not be set up: $WINEPREFIX (run wineboot -i with it to see why)"
# Without a window manager Wine must place its windows itself.  A prefix the
# user named keeps its own setting.  The open-file dialog starts in the
# folder it was last used in, by program name: forgotten, so that the chooser
# opens in the song folder.  Each is a Wine start of its own: made only
# when the prefix's registry does not already say so.
managed=""
if [ -n "$OWN_DISPLAY" ]; then managed=N; elif [ "$WINEPREFIX" = "$ROOT/run/wineprefix" ]; then managed=Y; fi
registry_known=0
read_registry && registry_known=1
if [ -n "$managed" ] && { [ "$registry_known" = 0 ] || [ "$REGISTRY_MANAGED" != "$managed" ]; }; then
  "${WINE_LOCALE[@]}" wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d "$managed" /f >/dev/null 2>&1 9>&-
fi
if [ "$registry_known" = 0 ] || { [ -n "$REGISTRY_CHOOSER" ] && [ "$REGISTRY_CHOOSER" != "$(windows_path "$FOLDER")" ]; }; then
  "${WINE_LOCALE[@]}" wine reg delete 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\ComDlg32\LastVisitedMRU' /f \
    >/dev/null 2>&1 9>&-
fi

echo "Starting $FOLDER/Zarbel.exe: pick $(basename -- "$SONG_AVI") in the chooser, play it with"
echo "the pane's Play button and click on the window for every syllable."
cd "$FOLDER" || exit 1
status=0
# Wine's own chatter goes to a log, not over the instructions above.
"${WINE_LOCALE[@]}" wine "$FOLDER/Zarbel.exe" 2>"$FOLDER/.wine.log" 9>&- || status=$?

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
    "${WINE_LOCALE[@]}" winepath -u "$name" 2>/dev/null 9>&- || echo "$name"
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
# How to make the video to share from the original.
q() { printf '%q' "$1"; }
case ${subtitles,,} in
  *.ass|*.srt|*.vtt) echo "To render:     $(q "$ROOT/scripts/render-karaoke.sh") $(q "$VIDEO") $(q "$subtitles")" ;;
  *)
    echo "To render:     $(q "$ROOT/build/native/zarbel-gen") --video $(q "$VIDEO") $(q "$(ini_file input Zarbel.in)") $(q "$(ini_file frames Zarbel.frm)") $(q "$FOLDER/$BASE.ass")"
    echo "               $(q "$ROOT/scripts/render-karaoke.sh") $(q "$VIDEO") $(q "$FOLDER/$BASE.ass")" ;;
esac
exit "$status"
