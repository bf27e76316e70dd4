#!/usr/bin/env bash
# scripts/time-song.sh against the inputs users give it: what it refuses
# (a table: message, exit code, nothing made or started), the files it
# keeps, one run per folder, the display and prefix checked first, sources
# that ffmpeg reads in odd ways, the conversion in pieces against one pass,
# a stop half-way, a full disk, and a quick second start.
#
# Wine is a stand-in here that records how it was started (the program's
# own behaviour under Wine is the end-to-end suite's); ffmpeg, ffprobe and
# Xvfb are the real ones.  An argument, a bash regular expression, keeps
# only the tests whose function name matches.  Ends with "N passed, M failed".
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
TIME_SONG="$ROOT/scripts/time-song.sh"
FILTER=${1:-}
WORK=$(mktemp -d /tmp/time-song-tests.XXXXXX)

# --- the stand-ins and the display ---------------------------------------------

FAKE="$WORK/bin"
mkdir -p "$FAKE"
# wine: "reg ..." and the program's start are written to $WINE_CALLS; the
# program waits while $WINE_HOLD names a file that does not exist yet, and
# leaves a child behind (as wineserver does) when WINE_LINGER is set.
cat >"$FAKE/wine" <<'EOF'
#!/usr/bin/env bash
echo "wine $*" >>"$WINE_CALLS"
case $1 in
  reg) exit 0 ;;
  *.exe|*.EXE)
    if [ -n "${WINE_LINGER:-}" ]; then sleep 20 & fi
    if [ -n "${WINE_HOLD:-}" ]; then
      for _ in $(seq 300); do [ -e "$WINE_HOLD" ] && break; sleep 0.1; done
    fi
    exit "${WINE_EXIT:-0}" ;;
esac
EOF
cat >"$FAKE/wineboot" <<'EOF'
#!/usr/bin/env bash
echo "wineboot $*" >>"$WINE_CALLS"
mkdir -p "$WINEPREFIX/drive_c/windows" && printf 'WINE REGISTRY Version 2\n#arch=win64\n' >"$WINEPREFIX/system.reg"
EOF
printf '#!/usr/bin/env bash\necho "winepath $*" >>"$WINE_CALLS"\necho "$2"\n' >"$FAKE/winepath"
printf '#!/usr/bin/env bash\nexit 0\n' >"$FAKE/wineserver"
# ffprobe, counted: a start on a reused folder runs it once.
REAL_FFPROBE=$(command -v ffprobe)
printf '#!/usr/bin/env bash\necho x >>"$FFPROBE_CALLS"\nexec %q "$@"\n' "$REAL_FFPROBE" >"$FAKE/ffprobe"
chmod +x "$FAKE"/*
export PATH="$FAKE:$PATH" WINE_CALLS="$WORK/wine-calls" FFPROBE_CALLS="$WORK/ffprobe-calls"
export WINEPREFIX="$WORK/prefix"
# Any file does as the program: the stand-in does not run it.
export ZARBEL_EXE="$WORK/Zarbel.exe"
printf 'MZ stand-in program\n' >"$ZARBEL_EXE"

# shellcheck source=scripts/wine-session.sh
source "$ROOT/scripts/wine-session.sh"
start_display 640x480 "$WORK"

cleanup() {
  kill "$DISPLAY_PID" 2>/dev/null || true
  mountpoint -q "$WORK/small" 2>/dev/null && umount "$WORK/small"
  if [ "${failed:-0}" -gt 0 ]; then echo "scratch folder kept: $WORK"; else rm -rf "$WORK"; fi
}
trap cleanup EXIT

# --- checks --------------------------------------------------------------------

FAILURES=0
fail() { echo "    FAIL: $*"; FAILURES=$((FAILURES + 1)); }
check_eq() { [ "$1" = "$2" ] || fail "$3: got '$1', expected '$2'"; }
check_has() { printf '%s' "$1" | grep -qF -- "$2" || fail "$3: '$2' not in: $(printf '%s' "$1" | tr '\r\n' '||' | cut -c1-600)"; }
check_lacks() { ! printf '%s' "$1" | grep -qF -- "$2" || fail "$3: '$2' in: $(printf '%s' "$1" | tr '\r\n' '||' | cut -c1-400)"; }

# Runs the script; its output (both streams) in OUT, its exit code in CODE.
run() {  # ARGS...
  CODE=0
  OUT=$("$TIME_SONG" "$@" 2>&1 </dev/null) || CODE=$?
}

# Every file under a folder with its size, time and content sum.
snapshot() {  # DIR
  find "$1" -printf '%P %s %T@ %y\n' | sort
  find "$1" -type f -print0 | sort -z | xargs -0 -r md5sum
}

# --- sources --------------------------------------------------------------------

# Pictures that carry their own number as 8 bars (bar k white when bit k is
# set), 25 a second (or NUMBERED_RATE), with a tone.
make_numbered() {  # PATH SECONDS ARGS...
  local path=$1 seconds=$2
  shift 2
  ffmpeg -loglevel error -y \
    -f lavfi -i "color=c=black:s=${NUMBERED_SIZE:-320x240}:r=${NUMBERED_RATE:-25}:d=$seconds,format=yuv420p,geq=lum='if(bitand(N\\,pow(2\\,floor(X*8/W)))\\,235\\,16)':cb=128:cr=128" \
    -f lavfi -i "sine=f=440:r=44100:d=$seconds" "$@" -shortest "$path"
}

# The number shown in each time slot of a video at RATE: the player shows
# a slot without a picture as the picture before.
slot_numbers() {  # VIDEO RATE
  ffmpeg -v error -i "$1" -vf "scale=8:1:flags=area,format=gray" -fps_mode cfr -r "$2" -f rawvideo - |
    od -An -v -tu1 -w8 | awk '{ n = 0; for (i = 1; i <= 8; i++) if ($i > 128) n += 2 ^ (i - 1); print n }'
}

# The number each stored picture of a video shows, in the order stored.
picture_numbers() {  # VIDEO
  ffmpeg -v error -i "$1" -vf "scale=8:1:flags=area,format=gray" -fps_mode passthrough -f rawvideo - |
    od -An -v -tu1 -w8 | awk '{ n = 0; for (i = 1; i <= 8; i++) if ($i > 128) n += 2 ^ (i - 1); print n }'
}

# "SLOT NUMBER" for each picture an AVI stores (its empty chunks left out).
stored_slots() {  # AVI
  paste -d' ' <(ffmpeg -v error -i "$1" -map 0:v -c copy -f framemd5 - | grep -v '^#' | awk -F, '$5 + 0 > 0 { print $3 + 0 }') \
    <(picture_numbers "$1")
}

lyrics() {  # PATH
  printf '&La &la\r\n' >"$1"
}

# --- the refusals -----------------------------------------------------------------

refusals() {
  local d="$WORK/refuse"
  mkdir -p "$d/own" "$d/own-lyrics" "$d/song"
  ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=25 -t 1 -c:v libx264 -pix_fmt yuv420p "$d/good.mp4"
  cp "$d/good.mp4" "$d/-dash.mp4"
  ffmpeg -loglevel error -y -f lavfi -i sine=f=440:d=1 "$d/sound.wav"
  printf 'not a video\n' >"$d/text.mp4"
  lyrics "$d/paroles.txt"
  printf 'La la, no marks\r\n' >"$d/plain.txt"
  # "…" is 26 20 in UTF-16LE: a byte 0x26 with no "&" in the text.
  printf '\xff\xfe\x26\x20L\x00a\x00\r\x00\n\x00' >"$d/utf16-no-mark.txt"
  printf '\x26\x00L\x00a\x00' >"$d/utf16-no-bom.txt"
  printf 'x' >"$d/a-file"
  printf 'MZ the user own program\n' >"$d/own/Zarbel.exe"
  printf 'their own lyrics\r\n' >"$d/own-lyrics/Zarbel.in"
  # A song folder a run made before, with the click log of its last session.
  printf '19 56\r\n' >"$d/song/Zarbel.frm"
  mkdir -p "$d/prefix32" && printf 'WINE REGISTRY Version 2\n#arch=win32\n' >"$d/prefix32/system.reg"
  local long="$d/$(printf 'x%.0s' $(seq 240))"
  # args (| between them) | environment (;) | exit code | what the message says
  local cases=(
    "$d/good.mp4||2|give a video and a lyrics file"
    "$d/good.mp4|$d/paroles.txt|$d/x|$d/y||2|give a video and a lyrics file"
    "--bogus|$d/good.mp4|$d/paroles.txt||2|unknown option: --bogus"
    "-dash.mp4|$d/paroles.txt||2|put -- before its name"
    "$d/absent.mp4|$d/paroles.txt||2|no such video file: $d/absent.mp4"
    "$d|$d/paroles.txt||2|the video is not a readable file"
    "$d/good.mp4|$d/absent.txt||2|no such lyrics file: $d/absent.txt"
    "$d/good.mp4|$d/plain.txt||2|the lyrics file has no syllable mark \"&\""
    "$d/good.mp4|$d/utf16-no-mark.txt||2|the lyrics file has no syllable mark \"&\""
    "$d/good.mp4|$d/utf16-no-bom.txt||2|UTF-16 without a byte-order mark"
    "$d/text.mp4|$d/paroles.txt||2|ffmpeg cannot read the video"
    "$d/sound.wav|$d/paroles.txt||2|the video has no pictures"
    "$d/good.mp4|$d/paroles.txt|$d/a-file||2|the song folder is a file"
    "$d/good.mp4|$d/paroles.txt|$d/a\"b||2|holds \"\"\""
    "$d/good.mp4|$d/paroles.txt|$d/a*b||2|holds \"*\""
    "$d/good.mp4|$d/paroles.txt|$d/a?b||2|holds \"?\""
    "$d/good.mp4|$d/paroles.txt|$d/a<b||2|holds \"<\""
    "$d/good.mp4|$d/paroles.txt|$d/a>b||2|holds \">\""
    "$d/good.mp4|$d/paroles.txt|$d/a\\b||2|holds \"\\\""
    "$d/good.mp4|$d/paroles.txt|$d/a"$'\n'"b||2|a control character"
    "$d/good.mp4|$d/paroles.txt|$d/歌||2|cp1252"
    "$d/good.mp4|$d/paroles.txt|$long||2|the program takes at most 245"
    "$d/good.mp4|$d/paroles.txt|$d/own||2|a Zarbel.exe of its own"
    "$d/good.mp4|$d/paroles.txt|$d/own-lyrics||2|lyrics of its own (Zarbel.in)"
    "$d/good.mp4|$d/paroles.txt|$d/song|DISPLAY=:4999|2|no X server answers on DISPLAY=:4999"
    "$d/good.mp4|$d/paroles.txt|$d/song|WINEPREFIX=$d/a-file|2|the Wine prefix is not a folder"
    "$d/good.mp4|$d/paroles.txt|$d/song|WINEPREFIX=$d/a-file/prefix|2|the Wine prefix cannot be made"
    "$d/good.mp4|$d/paroles.txt|$d/song|WINEPREFIX=$d/prefix32|2|the Wine prefix is a 32-bit one"
    "$d/good.mp4|$d/paroles.txt|$d/song|WINEPREFIX=relative/prefix|2|WINEPREFIX must be an absolute path"
    "$d/good.mp4|$d/paroles.txt|$d/song|ZARBEL_EXE=$d/absent.exe|2|ZARBEL_EXE names no file"
  )
  local row fields args env_vars code text before after
  for row in "${cases[@]}"; do
    IFS='|' read -r -a fields <<<"${row//$'\n'/$'\x01'}"
    fields=("${fields[@]//$'\x01'/$'\n'}")
    args=("${fields[@]:0:${#fields[@]}-3}")
    IFS=';' read -r -a env_vars <<<"${fields[-3]}"
    code=${fields[-2]} text=${fields[-1]}
    before=$(snapshot "$d")
    rm -f "$WINE_CALLS"
    (cd "$d" && env "${env_vars[@]}" "$TIME_SONG" "${args[@]}" >"$WORK/out" 2>&1 </dev/null; echo $? >"$WORK/code")
    OUT=$(cat "$WORK/out") CODE=$(cat "$WORK/code")
    check_eq "$CODE" "$code" "exit code for '${args[*]}' ${env_vars[*]}"
    check_has "$OUT" "$text" "message for '${args[*]}' ${env_vars[*]}"
    check_lacks "$OUT" "Converting" "'${args[*]}' converted"
    after=$(snapshot "$d")
    [ "$after" = "$before" ] || fail "'${args[*]}' ${env_vars[*]} made or changed: $(diff <(echo "$before") <(echo "$after") | grep '^[<>]' | head -n 3 | tr '\n' '|')"
    [ ! -s "$WINE_CALLS" ] || fail "'${args[*]}' started Wine: $(tr '\n' '|' <"$WINE_CALLS")"
  done
}

# --- names ---------------------------------------------------------------------------

# "--" ends the options; a link's song folder is beside the link and named
# after it; a video without an extension, and one whose name has
# characters Windows lacks, get folders and AVIs the program can use.
names() {
  local d="$WORK/names"
  mkdir -p "$d/real" "$d/links"
  make_numbered "$d/real/source.mp4" 1 -c:v libx264 -pix_fmt yuv420p -c:a aac
  lyrics "$d/paroles.txt"
  ln -s "$d/real/source.mp4" "$d/links/mon lien.mp4"
  run --convert-only "$d/links/mon lien.mp4" "$d/paroles.txt"
  check_eq "$CODE" 0 "exit code for a link ($OUT)"
  [ -s "$d/links/mon lien/mon lien.avi" ] || fail "no song folder beside the link, named after it: $(find "$d" -name '*.avi' | tr '\n' ' ')"
  [ ! -e "$d/real/source" ] || fail "a song folder beside the link's target"

  cp "$d/real/source.mp4" "$d/clip"
  run --convert-only "$d/clip" "$d/paroles.txt"
  check_eq "$CODE" 0 "exit code for a video without an extension ($OUT)"
  [ -s "$d/clip-song/clip.avi" ] || fail "no clip-song/clip.avi for a video named clip"

  cp "$d/real/source.mp4" "$d/-tiret.mp4"
  (cd "$d" && "$TIME_SONG" --convert-only -- -tiret.mp4 paroles.txt >"$WORK/out" 2>&1)
  check_eq "$?" 0 "exit code for -- -tiret.mp4 ($(cat "$WORK/out"))"
  [ -s "$d/-tiret/-tiret.avi" ] || fail "no -tiret/-tiret.avi"

  cp "$d/real/source.mp4" "$d/what? <a|b>.mp4"
  cp "$d/real/source.mp4" "$d/歌 chanson.mp4"
  run --convert-only "$d/what? <a|b>.mp4" "$d/paroles.txt"
  check_eq "$CODE" 0 "exit code for a name with ?, <, | and > ($OUT)"
  [ -s "$d/what_ _a_b_/what_ _a_b_.avi" ] || fail "no what_ _a_b_/what_ _a_b_.avi: $(ls "$d" | tr '\n' ' ')"
  run --convert-only "$d/歌 chanson.mp4" "$d/paroles.txt"
  check_eq "$CODE" 0 "exit code for a name with a character outside cp1252 ($OUT)"
  [ -s "$d/_ chanson/_ chanson.avi" ] || fail "no '_ chanson/_ chanson.avi': $(ls "$d" | tr '\n' ' ')"
}

# --- the user's own files ----------------------------------------------------------------

keeps_user_files() {
  local d="$WORK/keep"
  mkdir -p "$d/song"
  make_numbered "$d/song.mp4" 1 -c:v libx264 -pix_fmt yuv420p -c:a aac
  lyrics "$d/paroles.txt"
  # Their own song.avi in the song folder: left alone, the conversion beside it.
  printf 'their own video\n' >"$d/song/song.avi"
  run --convert-only "$d/song.mp4" "$d/paroles.txt"
  check_eq "$CODE" 0 "exit code beside their own song.avi ($OUT)"
  check_eq "$(cat "$d/song/song.avi")" "their own video" "their own song.avi"
  [ -s "$d/song/song-zarbel.avi" ] || fail "no song-zarbel.avi beside their own song.avi"
  check_has "$OUT" "song-zarbel.avi" "the name the script says"

  # An XviD clip.avi converted into its own folder: the source stays whole.
  mkdir -p "$d/xvid"
  make_numbered "$d/xvid/clip.avi" 4 -c:v libxvid -bf 2 -vtag XVID -c:a libmp3lame
  local sum
  sum=$(md5sum <"$d/xvid/clip.avi")
  run --convert-only "$d/xvid/clip.avi" "$d/paroles.txt" "$d/xvid"
  check_eq "$CODE" 0 "exit code for clip.avi into its own folder ($OUT)"
  check_eq "$(md5sum <"$d/xvid/clip.avi")" "$sum" "the source clip.avi after converting into its own folder"
  [ -s "$d/xvid/clip-zarbel.avi" ] || fail "no clip-zarbel.avi beside the source"
  check_eq "$(picture_numbers "$d/xvid/clip-zarbel.avi" | awk '$1 != NR - 1 { n++ } END { print n + 0, NR }')" \
    "0 $(picture_numbers "$d/xvid/clip.avi" | wc -l)" "XviD pictures not in their slot, of all"

  # An AVI the pane plays as it is, where the folder has their own file of
  # that name: no link over it.
  mkdir -p "$d/plays"
  ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=25 -t 1 -c:v msvideo1 -pix_fmt rgb555le "$d/plays.avi"
  printf 'theirs\n' >"$d/plays/plays.avi"
  run --convert-only "$d/plays.avi" "$d/paroles.txt" "$d/plays"
  check_eq "$CODE" 0 "exit code for a playable AVI beside their own ($OUT)"
  [ -f "$d/plays/plays.avi" ] && [ ! -L "$d/plays/plays.avi" ] && check_eq "$(cat "$d/plays/plays.avi")" "theirs" "their plays.avi"

  # What the script made, it may replace: new lyrics on a second run.
  printf '&Nou&veau\r\n' >"$d/new.txt"
  run --convert-only "$d/song.mp4" "$d/new.txt"
  check_eq "$CODE" 0 "exit code for new lyrics ($OUT)"
  cmp -s "$d/new.txt" "$d/song/Zarbel.in" || fail "the lyrics the script put there were not replaced by the new ones"
  # ... but not once the user has changed that file by hand.
  sleep 1.1
  printf '&Mes &pa&roles\r\n' >"$d/song/Zarbel.in"
  run --convert-only "$d/song.mp4" "$d/paroles.txt"
  check_eq "$CODE" 2 "exit code when Zarbel.in was changed by hand ($OUT)"
  check_eq "$(cat "$d/song/Zarbel.in")" $'&Mes &pa&roles\r' "the lyrics changed by hand"
}

# A Zarbel.ini in the folder naming other lyrics: the lyrics given win, the
# other lines stay as they were.
ini_names_other_lyrics() {
  local d="$WORK/ini"
  mkdir -p "$d/song"
  make_numbered "$d/song.mp4" 1 -c:v libx264 -pix_fmt yuv420p
  lyrics "$d/paroles.txt"
  printf '[input]\r\nfilename=autres.txt\r\n[frames]\r\nfilename=mes clics.frm\r\n[export]\r\noffset=3\r\n' >"$d/song/Zarbel.ini"
  run "$d/song.mp4" "$d/paroles.txt"
  check_eq "$CODE" 0 "exit code ($OUT)"
  check_has "$OUT" "Zarbel.ini named autres.txt as the lyrics" "what the script says"
  check_eq "$(od -An -c "$d/song/Zarbel.ini" | tr -s ' ' | tr -d '\n')" \
    "$(printf '[input]\r\nfilename=Z:%s\\Zarbel.in\r\n[frames]\r\nfilename=mes clics.frm\r\n[export]\r\noffset=3\r\n' "${d//\//\\}\\song" | od -An -c | tr -s ' ' | tr -d '\n')" \
    "Zarbel.ini after the run"
}

# --- one run per folder ---------------------------------------------------------------------

one_run_per_folder() {
  local d="$WORK/lock"
  mkdir -p "$d"
  make_numbered "$d/song.mp4" 2 -c:v libx264 -pix_fmt yuv420p -c:a aac
  lyrics "$d/paroles.txt"
  rm -f "$WINE_CALLS" "$d/go"
  # The first run's program stays up, leaving a child behind as wineserver does.
  (WINE_HOLD="$d/go" WINE_LINGER=1 "$TIME_SONG" "$d/song.mp4" "$d/paroles.txt" >"$d/first.out" 2>&1; echo $? >"$d/first.code") &
  local i
  for i in $(seq 300); do grep -q '\.exe' "$WINE_CALLS" 2>/dev/null && break; sleep 0.1; done
  grep -q '\.exe' "$WINE_CALLS" || { fail "the first run did not start the program: $(cat "$d/first.out")"; touch "$d/go"; return; }
  local before
  before=$(snapshot "$d/song")
  run "$d/song.mp4" "$d/paroles.txt"
  check_eq "$CODE" 1 "exit code of a second run while the first one's program is up"
  check_has "$OUT" "another time-song.sh run (process" "message of the second run"
  check_lacks "$OUT" "Starting" "the second run started the program"
  check_eq "$(grep -c '\.exe' "$WINE_CALLS")" 1 "program starts"
  check_eq "$(snapshot "$d/song")" "$before" "the song folder after the second run"
  # The same while the first run converts: its conversion is not mixed with another.
  run --convert-only --full-size "$d/song.mp4" "$d/paroles.txt"
  check_eq "$CODE" 1 "exit code of a second conversion while the first run holds the folder"
  touch "$d/go"
  for i in $(seq 100); do [ -s "$d/first.code" ] && break; sleep 0.1; done
  check_eq "$(cat "$d/first.code" 2>/dev/null)" 0 "exit code of the first run"
  # Its program's leftover child does not keep the folder locked.
  run --convert-only "$d/song.mp4" "$d/paroles.txt"
  check_eq "$CODE" 0 "exit code of a run after the first ended ($OUT)"
  check_has "$OUT" "Reusing" "the run after the first"
}

# --- sources ffmpeg reads in odd ways ----------------------------------------------------------

# Side data on the stream (a phone's rotation, MPEG-2's buffer sizes) does
# not hide the pictures; a turned video keeps its shape.
odd_streams() {
  local d="$WORK/odd"
  mkdir -p "$d"
  lyrics "$d/paroles.txt"
  make_numbered "$d/flat.mp4" 2 -c:v libx264 -pix_fmt yuv420p -c:a aac
  ffmpeg -loglevel error -y -i "$d/flat.mp4" -c copy -metadata:s:v:0 rotate=90 "$d/phone.mp4"
  make_numbered "$d/dvd.mpg" 2 -c:v mpeg2video -q:v 2 -c:a mp2 -f mpeg
  make_numbered "$d/VTS_01_1.VOB" 2 -c:v mpeg2video -q:v 2 -c:a mp2 -f vob
  local f
  for f in phone.mp4 dvd.mpg VTS_01_1.VOB; do
    run --convert-only "$d/$f" "$d/paroles.txt"
    check_eq "$CODE" 0 "exit code for $f ($(printf '%s' "$OUT" | tail -n 2))"
  done
  check_eq "$(ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=p=0 "$d/phone/phone.avi")" "240,320" \
    "size of the turned 320x240 phone video"
  check_eq "$(slot_numbers "$d/dvd/dvd.avi" 25 | awk '$1 != NR - 1 { n++ } END { print n + 0, NR }')" "0 50" \
    "MPEG-2 pictures not in their slot, of all"
}

# An AVI with dropped frames (empty chunks): every picture in the slot the
# source shows it in, the dropped slots showing the picture before, the
# video as long as the source's.
dropped_frames() {
  local d="$WORK/drop"
  mkdir -p "$d"
  lyrics "$d/paroles.txt"
  # 4 s at 25 a second, the pictures 10-14 and 60-61 dropped; ffmpeg writes
  # an empty chunk for each.
  ffmpeg -loglevel error -y \
    -f lavfi -i "color=c=black:s=320x240:r=25:d=4,format=yuv420p,geq=lum='if(bitand(N\\,pow(2\\,floor(X*8/W)))\\,235\\,16)':cb=128:cr=128,select='not(between(n\\,10\\,14)+between(n\\,60\\,61))'" \
    -f lavfi -i "sine=f=440:r=44100:d=4" -c:v mjpeg -q:v 3 -fps_mode vfr -c:a pcm_s16le -shortest "$d/dropped.avi"
  run --convert-only "$d/dropped.avi" "$d/paroles.txt"
  check_eq "$CODE" 0 "exit code ($OUT)"
  # Each picture in the slot of its number, up to the last one (99).
  check_eq "$(stored_slots "$d/dropped/dropped.avi" | awk '$1 != $2 { n++ } END { print n + 0, NR, $1 }')" "0 93 99" \
    "converted pictures not in the slot of their number, of all, the last slot"
}

# A truncated MP4: what there is converts, and the user is told what is missing.
truncated_source() {
  local d="$WORK/cut"
  mkdir -p "$d"
  lyrics "$d/paroles.txt"
  make_numbered "$d/whole.mp4" 4 -c:v libx264 -pix_fmt yuv420p -movflags +faststart
  head -c $(( $(stat -c %s "$d/whole.mp4") * 45 / 100 )) "$d/whole.mp4" >"$d/cut.mp4"
  run --convert-only "$d/cut.mp4" "$d/paroles.txt"
  check_eq "$CODE" 0 "exit code ($OUT)"
  local kept
  kept=$(ffprobe -v error -select_streams v:0 -count_packets -show_entries stream=nb_read_packets -of csv=p=0 "$d/cut/cut.avi")
  check_has "$OUT" "the video's header announces 100 pictures, and only $kept could be read" "warning for a cut source"
  check_lacks "$OUT" "100 %  $kept/$kept frames" "the progress claims the whole"
  run --convert-only "$d/cut.mp4" "$d/paroles.txt"
  check_has "$OUT" "only $kept could be read" "the warning when the AVI is reused"
}

# --- the conversion in pieces -------------------------------------------------------------------

# Video (each stored picture with its slot) and sound of an AVI.
streams_of() {  # AVI PREFIX
  ffmpeg -v error -i "$1" -map 0:v -c copy -f framemd5 - | grep -v '^#' >"$2.video"
  ffmpeg -v error -i "$1" -map 0:a -c copy -f s16le "$2.sound"
}

pieces_match_one_pass() {
  local d="$WORK/pieces"
  mkdir -p "$d"
  lyrics "$d/paroles.txt"
  # B-frames and AAC; 20 s at 29.97 is 600 pictures, room for 4 pieces.
  ffmpeg -loglevel error -y -f lavfi -i testsrc2=size=320x180:rate=30000/1001 -f lavfi -i sine=f=440:r=48000 -t 20 \
    -c:v libx264 -bf 3 -g 100 -pix_fmt yuv420p -c:a aac "$d/song.mp4"
  # Gaps: a variable-rate MKV missing stretches of pictures, its video
  # 0.2 s after its sound.
  ffmpeg -loglevel error -y -itsoffset 0.2 -i "$d/song.mp4" -i "$d/song.mp4" -map 0:v -map 1:a \
    -vf "select='not(between(n\\,100\\,140)+between(n\\,333\\,334))'" -fps_mode vfr -c:v libx264 -pix_fmt yuv420p -c:a copy "$d/gaps.mkv"
  local src jobs
  for src in song.mp4 gaps.mkv; do
    for jobs in 1 4; do
      ZARBEL_CONVERT_JOBS=$jobs run --convert-only "$d/$src" "$d/paroles.txt" "$d/out-$src-$jobs"
      check_eq "$CODE" 0 "exit code, $src in $jobs piece(s) ($OUT)"
      check_has "$OUT" "with $jobs piece(s)" "pieces for $src"
      streams_of "$d/out-$src-$jobs/${src%.*}.avi" "$d/$src-$jobs"
    done
    cmp -s "$d/$src-1.video" "$d/$src-4.video" || fail "$src: the video in 4 pieces differs from one pass"
    cmp -s "$d/$src-1.sound" "$d/$src-4.sound" || fail "$src: the sound in 4 pieces differs from one pass"
  done
  # The one-pass conversion the README gives for Windows makes the same
  # video and sound from a constant-rate source.
  ffmpeg -loglevel error -y -i "$d/song.mp4" -vf "scale='min(640,trunc(iw/4)*4)':-4,setsar=1" -c:v msvideo1 -pix_fmt rgb555le \
    -keyint_min 12 -fps_mode vfr -c:a pcm_s16le "$d/readme.avi"
  streams_of "$d/readme.avi" "$d/readme"
  cmp -s "$d/readme.video" "$d/song.mp4-4.video" || fail "the video in 4 pieces differs from the README's one-pass command"
  cmp -s "$d/readme.sound" "$d/song.mp4-4.sound" || fail "the sound in 4 pieces differs from the README's one-pass command"
  check_eq "$(ffprobe -v error -select_streams v:0 -show_entries packet=flags -of csv=p=0 "$d/out-song.mp4-4/song.avi" |
    awk '/^K/ { if (NR - last > 13 || (n == 0 && NR != 1)) bad++; last = NR; n++ } END { print bad + 0 }')" 0 "key frames more than 13 apart"

  # Numbered pictures with gaps, in 4 pieces: each stored picture in the
  # slot of its number (counted in 8 bits), all of them as late as the one
  # after the first (the AVI shows its first picture from the start).
  NUMBERED_RATE=30000/1001 make_numbered "$d/numbered.mp4" 20 -c:v libx264 -bf 3 -g 100 -pix_fmt yuv420p -c:a aac
  ffmpeg -loglevel error -y -itsoffset 0.2 -i "$d/numbered.mp4" -i "$d/numbered.mp4" -map 0:v -map 1:a \
    -vf "select='not(between(n\\,100\\,140)+between(n\\,333\\,334))'" -fps_mode vfr -c:v libx264 -pix_fmt yuv420p -c:a copy "$d/numbered-gaps.mkv"
  # Its big changes of picture make the encoder put key frames of its own:
  # the pieces still join as one pass.
  ZARBEL_CONVERT_JOBS=1 run --convert-only "$d/numbered-gaps.mkv" "$d/paroles.txt" "$d/numbered-1"
  streams_of "$d/numbered-1/numbered-gaps.avi" "$d/numbered-1"
  ZARBEL_CONVERT_JOBS=4 run --convert-only "$d/numbered-gaps.mkv" "$d/paroles.txt"
  check_has "$OUT" "with 4 piece(s)" "pieces for the numbered MKV"
  check_lacks "$OUT" "converting again in one pass" "the numbered MKV's pieces"
  streams_of "$d/numbered-gaps/numbered-gaps.avi" "$d/numbered-4"
  cmp -s "$d/numbered-1.video" "$d/numbered-4.video" || fail "numbered MKV: the video in 4 pieces differs from one pass"
  check_eq "$(stored_slots "$d/numbered-gaps/numbered-gaps.avi" | awk 'NR == 2 { late = $1 - $2 } NR > 1 && ($1 - $2 - late) % 256 != 0 { n++ } END { print n + 0, NR, late }')" \
    "0 557 7" "numbered pictures with gaps not in their slot, of all, slots late"
}

# Stopped half-way (Ctrl-C, then kill -9): nothing kept that a second run
# would reuse, no ffmpeg left behind, and the next run converts whole.
interrupted() {
  local d="$WORK/stop"
  mkdir -p "$d"
  lyrics "$d/paroles.txt"
  NUMBERED_SIZE=640x360 make_numbered "$d/song.mp4" 20 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac
  local signal
  for signal in INT KILL; do
    # A group of its own, with Ctrl-C not ignored as a background job's is:
    # Ctrl-C on a terminal reaches the script and every ffmpeg at once.
    (setsid env --default-signal=INT "$TIME_SONG" --convert-only "$d/song.mp4" "$d/paroles.txt" >"$d/out" 2>&1 </dev/null
     echo $? >"$d/code") &
    local i pid=""
    for i in $(seq 200); do grep -q ' frames, ' "$d/out" 2>/dev/null && break; sleep 0.05; done
    pid=$(pgrep -f -- "time-song.sh --convert-only $d/song.mp4" | head -n1)
    [ -n "$pid" ] || { fail "no conversion to stop: $(cat "$d/out")"; return; }
    kill "-$signal" -- "-$pid"
    for i in $(seq 100); do [ -s "$d/code" ] && break; sleep 0.1; done
    if [ "$signal" = INT ]; then
      check_eq "$(cat "$d/code")" 130 "exit code after Ctrl-C"
      check_has "$(cat "$d/out")" "stopped (INT) while converting: nothing of the conversion is kept" "message after Ctrl-C"
      check_lacks "$(tr '\r' '\n' <"$d/out")" "100 %" "progress after Ctrl-C"
      [ ! -e "$d/song/.song.avi.pieces" ] || fail "pieces left after Ctrl-C"
      sleep 0.3
      check_eq "$(pgrep -f -- "$d/song.mp4" | wc -l)" 0 "ffmpeg runs left after Ctrl-C"
    fi
    [ ! -e "$d/song/song.avi" ] || fail "an AVI left after $signal"
    [ ! -e "$d/song/.song.avi.source" ] || fail "a conversion stamp left after $signal"
    rm -f "$d/code"
  done
  run --convert-only "$d/song.mp4" "$d/paroles.txt"
  check_eq "$CODE" 0 "exit code of the run after the stops ($OUT)"
  check_lacks "$OUT" "Reusing" "the run after the stops"
  check_eq "$(ffprobe -v error -select_streams v:0 -count_packets -show_entries stream=nb_read_packets -of csv=p=0 "$d/song/song.avi")" 500 \
    "pictures after converting again"
}

# A disk too small for the AVI: refused once the size is known, nothing
# kept; a disk that fills up during the conversion: said so, nothing kept.
small_disk() {
  local d="$WORK/small"
  mkdir -p "$d"
  if ! mount -t tmpfs -o size=24m tmpfs "$d" 2>/dev/null; then
    echo "    (skipped: no small disk can be mounted here)"
    return
  fi
  lyrics "$WORK/paroles.txt"
  ffmpeg -loglevel error -y -f lavfi -i "testsrc2=size=640x360:rate=25,noise=alls=60:allf=t+u:all_seed=7" -t 20 -c:v libx264 -preset ultrafast -pix_fmt yuv420p "$WORK/noisy.mp4"
  run --convert-only "$WORK/noisy.mp4" "$WORK/paroles.txt" "$d/song"
  check_eq "$CODE" 1 "exit code on a disk too small ($OUT)"
  check_has "$OUT" "MB free: nothing is kept" "message on a disk too small"
  check_eq "$(find "$d/song" -name '*.avi*' | wc -l)" 0 "files left on a disk too small"

  # Room enough at first, then another program fills the disk.
  NUMBERED_SIZE=640x360 make_numbered "$WORK/fits.mp4" 20 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac
  ("$TIME_SONG" --convert-only "$WORK/fits.mp4" "$WORK/paroles.txt" "$d/fills" >"$WORK/fills.out" 2>&1 </dev/null
   echo $? >"$WORK/fills.code") &
  local i
  for i in $(seq 200); do grep -q 'the AVI will be about' "$WORK/fills.out" 2>/dev/null && break; sleep 0.05; done
  dd if=/dev/zero of="$d/filler" bs=1M 2>/dev/null
  for i in $(seq 300); do [ -s "$WORK/fills.code" ] && break; sleep 0.1; done
  rm -f "$d/filler"
  check_eq "$(cat "$WORK/fills.code")" 1 "exit code when the disk fills up ($(tail -n 3 "$WORK/fills.out" | tr '\n' '|'))"
  check_has "$(cat "$WORK/fills.out")" "is full" "message when the disk fills up"
  check_lacks "$(cat "$WORK/fills.out")" "Converted in" "what the script says when the disk fills up"
  check_eq "$(find "$d/fills" -name '*.avi*' | wc -l)" 0 "files left when the disk filled up"
}

# --- a quick second start ------------------------------------------------------------------------

quick_start() {
  local d="$WORK/quick"
  mkdir -p "$d"
  make_numbered "$d/song.mp4" 1 -c:v libx264 -pix_fmt yuv420p -c:a aac
  lyrics "$d/paroles.txt"
  run "$d/song.mp4" "$d/paroles.txt"
  check_eq "$CODE" 0 "exit code of the first run ($OUT)"
  # The program's chooser remembered the song folder, as Wine's writes it.
  local hex
  hex=$(printf 'Zarbel.exe\0Z:%s\0' "${d//\//\\}\\song" | iconv -f UTF-8 -t UTF-16LE | od -An -v -tx1 | tr -s ' \n' ',' | sed 's/^,//; s/,$//')
  printf '[Software\\\\Wine\\\\X11 Driver] 1\n"Managed"="N"\n\n[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\ComDlg32\\\\LastVisitedMRU] 1\n"a"=hex:%s\n"MRUList"="a"\n' \
    "$hex" >"$WINEPREFIX/user.reg"
  rm -f "$WINE_CALLS" "$FFPROBE_CALLS"
  run "$d/song.mp4" "$d/paroles.txt"
  check_eq "$CODE" 0 "exit code of the second run ($OUT)"
  check_has "$OUT" "Reusing" "the second run"
  check_eq "$(cat "$WINE_CALLS")" "wine $d/song/Zarbel.exe" "Wine starts on a reused folder"
  local probes
  probes=$(cat "$FFPROBE_CALLS" 2>/dev/null | wc -l)
  [ "$probes" -le 1 ] || fail "ffprobe runs on a reused folder: $probes, expected at most 1"
  # Another folder remembered: forgotten, with a Wine start of its own.
  sed -i 's/"a"=hex:5a,00/"a"=hex:5a,00/; s/,73,00,6f,00,6e,00,67,00,00,00$/,73,00,6f,00,6e,00,68,00,00,00/' "$WINEPREFIX/user.reg"
  rm -f "$WINE_CALLS"
  run "$d/song.mp4" "$d/paroles.txt"
  check_has "$(cat "$WINE_CALLS")" "wine reg delete" "the chooser's other folder forgotten"
}

# --- the run ------------------------------------------------------------------------------------

TESTS=(refusals names keeps_user_files ini_names_other_lyrics one_run_per_folder odd_streams dropped_frames
       truncated_source pieces_match_one_pass interrupted small_disk quick_start)
passed=0 failed=0
for t in "${TESTS[@]}"; do
  if [ -n "$FILTER" ] && ! [[ "$t" =~ $FILTER ]]; then continue; fi
  echo "--- $t"
  FAILURES=0
  started=$SECONDS
  "$t"
  if [ "$FAILURES" -eq 0 ]; then
    passed=$((passed + 1)); echo "    ok ($((SECONDS - started)) s)"
  else
    failed=$((failed + 1)); echo "    FAILED ($((SECONDS - started)) s)"
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
