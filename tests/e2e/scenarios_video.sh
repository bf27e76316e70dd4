# The user's own video: scripts/time-song.sh from an MP4 or an AVI in a codec
# Wine's player cannot show to a song folder and a timed song; the window on
# screens of other sizes; a top-down AVI; a tiny video; what the script
# refuses before starting anything.

TIME_SONG="$ROOT/scripts/time-song.sh"

# --- videos whose pictures carry their own number --------------------------

# 25 pictures a second (or NUMBERED_RATE), each showing its number as 8
# bars across (bar k white when bit k of the number is set), with a tone.
make_numbered_video() {  # PATH SECONDS CODEC_ARGS...
  local path=$1 seconds=$2
  shift 2
  [ -s "$path" ] && return
  mkdir -p "$(dirname "$path")"
  ffmpeg -loglevel error -y \
    -f lavfi -i "color=c=black:s=320x240:r=${NUMBERED_RATE:-25}:d=$seconds,format=yuv420p,geq=lum='if(bitand(N\\,pow(2\\,floor(X*8/W)))\\,235\\,16)':cb=128:cr=128" \
    -f lavfi -i "sine=f=440:r=44100:d=$seconds" "$@" -shortest "$path"
}

# The number each picture of a video shows, one a line, in the order the
# pictures are stored.
picture_numbers() {  # VIDEO
  ffmpeg -v error -i "$1" -vf "scale=8:1:flags=area,format=gray" -fps_mode passthrough -f rawvideo - |
    od -An -v -tu1 -w8 | awk '{ n = 0; for (i = 1; i <= 8; i++) if ($i > 128) n += 2 ^ (i - 1); print n }'
}

# Stored pictures (chunks) of a file's video stream.
video_packets() {  # VIDEO
  ffprobe -v error -select_streams v:0 -count_packets -show_entries stream=nb_read_packets -of csv=p=0 "$1"
}

stream_field() {  # VIDEO v|a FIELD
  ffprobe -v error -select_streams "$2:0" -show_entries "stream=$3" -of csv=p=0 "$1" | head -n1
}

# --- the script ---------------------------------------------------------------

# Runs time-song.sh in the background on the suite's display and prefix;
# its output goes to $APP_DIR/.song.out and its exit code to $APP_DIR/.exit
# (so that stop_app ends a scenario that fails half-way).
start_time_song() {  # ARGS...
  rm -f "$APP_DIR/.exit"
  ( "$TIME_SONG" "$@" </dev/null >"$APP_DIR/.song.out" 2>&1; echo $? >"$APP_DIR/.exit" ) &
  APP_PID=$!
  APP_EXIT=""
}

song_output() {
  tr '\r' '\n' <"$APP_DIR/.song.out"
}

# Seconds since the epoch, with a fraction.
now() {
  date +%s.%N
}

# Sleeps until START + SECONDS, both in seconds with a fraction.
sleep_until() {  # START SECONDS
  sleep "$(awk -v t="$1" -v d="$2" -v n="$(now)" 'BEGIN { w = t + d - n; printf "%.3f", (w > 0 ? w : 0) }')"
}

within() {  # VALUE CENTRE MARGIN
  [ "$1" -ge $(($2 - $3)) ] 2>/dev/null && [ "$1" -le $(($2 + $3)) ]
}

# Plays with a real click on Play, then holds the button on the window from
# 2.0 s to 2.5 s of the song: at 25 frames a second, the frames 50 and 62.
click_at_two_seconds() {
  local play=($(rect_centre "$(child_rect "$PANE" "$PLAYBAR_PLAY")"))
  strip_geometry
  # Play acts on the release; the song starts when it comes.  (xdotool's
  # own click takes a tenth of a second: too vague a start.)
  mouse_to "${play[@]}"
  mouse_down
  local before after start
  before=$(now)
  mouse_up
  after=$(now)
  start=$(awk -v a="$before" -v b="$after" 'BEGIN { printf "%.3f", (a + b) / 2 }')
  mouse_to "$CLICK_X" "$CLICK_Y"
  sleep_until "$start" 2.0
  mouse_down
  sleep_until "$start" 2.5
  mouse_up
}

# A numbered video in one format through time-song.sh: converted into the
# song folder as Microsoft Video 1 with PCM sound, every picture in its own
# time slot and all of them there; the chooser opens in the folder; real
# clicks at 2.0 s and 2.5 s give the frames 50 and 62; the script says
# where the click log and the subtitle file are.
song_through_script() {  # NAME FILE CODEC_ARGS...
  local name=$1 file=$2
  shift 2
  new_app_dir "song-$name"
  rm -f "$APP_DIR/Zarbel.exe"   # the script puts the program in the song folder
  local video="$APP_DIR/$file" base=${file%.*}
  make_numbered_video "$video" 4 "$@"
  write_text_file "$APP_DIR/paroles.txt" $'&Frè&re\n'
  local song="$APP_DIR/$base"

  start_time_song "$video" "$APP_DIR/paroles.txt"
  local dialog
  dialog=$(wait_open_dialog 60000) || { fail "no video chooser after the script ($(song_output | tail -n 3 | tr '\n' '|'))"; return 1; }
  local avi="$song/$base.avi"
  [ -s "$avi" ] || { fail "no converted video at $avi"; return 1; }
  song_output | grep -q '100 %' || fail "no progress up to 100 % while converting: $(song_output | head -n 4 | tr '\n' '|')"
  song_output | grep -qE '[0-9]+ %  [0-9]+/[0-9]+ frames, [0-9]+:[0-9]{2} left' || fail "no time left in the progress"

  # What the pane gets: Microsoft Video 1, a size in multiples of 4, PCM sound,
  # key frames half a second apart, and every picture in its own slot.
  check_eq "$(stream_field "$avi" v codec_name)" "msvideo1" "codec of the converted video"
  check_eq "$(stream_field "$avi" v r_frame_rate)" "25/1" "frame rate of the converted video"
  check_eq "$(stream_field "$avi" a codec_name)" "pcm_s16le" "sound of the converted video"
  local w h
  w=$(stream_field "$avi" v width) h=$(stream_field "$avi" v height)
  check_eq "$((w % 4))$((h % 4))" "00" "converted size ${w}x$h in multiples of 4"
  # Key frames from the first picture on, never more than 13 apart.
  local key_gaps
  key_gaps=$(ffprobe -v error -select_streams v:0 -show_entries packet=flags -of csv=p=0 "$avi" |
    awk '/^K/ { if (NR - last > 13 || (n == 0 && NR != 1)) bad++; last = NR; n++ } END { print bad + 0, n + 0 }')
  check_eq "${key_gaps% *}" "0" "key frames missing at the start or more than 13 apart (of ${key_gaps#* })"
  local source_numbers converted_numbers
  source_numbers=$(picture_numbers "$video")
  converted_numbers=$(picture_numbers "$avi")
  check_eq "$(video_packets "$avi")" "$(printf '%s\n' "$source_numbers" | wc -l)" "stored pictures: converted against the source's"
  check_eq "$(printf '%s\n' "$converted_numbers" | awk '$1 != NR - 1 { n++ } END { print n + 0 }')" "0" \
    "converted pictures not in their own time slot"
  check_eq "$(printf '%s\n' "$converted_numbers" | wc -l)" "$(printf '%s\n' "$source_numbers" | wc -l)" "pictures: converted against the source's"

  # The chooser opens in the song folder: the bare name is enough.
  drv open-file "$dialog" "$base.avi"
  wait_main_and_pane || return 1
  check_eq "$(client_geometry "$MAIN" | cut -d' ' -f1-2)" "320 305" "client area for the converted 320x240 video"
  click_at_two_seconds
  wait_until 3 has_lines "$song/Zarbel.frm" 1
  drv close "$MAIN"
  wait_exit 15
  check_eq "$APP_EXIT" "0" "the script's exit code"
  local clicks=($(read_text_file "$song/Zarbel.frm"))
  within "${clicks[0]:-x}" 50 2 || fail "press at 2.0 s of the song: frame '${clicks[0]:-}', expected 50 ± 2"
  within "${clicks[1]:-x}" 62 2 || fail "release at 2.5 s of the song: frame '${clicks[1]:-}', expected 62 ± 2"
  note "clicks at 2.0 s and 2.5 s: frames ${clicks[*]}"
  song_output | grep -qxF "Click log:     $song/Zarbel.frm" || fail "the script does not say where the click log is: $(song_output | tail -n 3 | tr '\n' '|')"
  song_output | grep -qF "Subtitle file: $song/Zarbel.out" || fail "the script does not say where the subtitle file is"
  # The original is kept in mind: its path in source.txt, and the command
  # that renders the karaoke into it.
  check_eq "$(cat "$song/source.txt" 2>/dev/null)" "$(realpath "$video")" "the source's path in source.txt"
  song_output | grep -qF "render-karaoke.sh $(printf '%q' "$(realpath "$video")")" ||
    fail "the script does not print the render command on the source: $(song_output | tail -n 3 | tr '\n' '|')"
  check_eq "$(read_text_file "$song/Zarbel.in")" "$(read_text_file "$APP_DIR/paroles.txt")" "the lyrics in the song folder"
}

song_from_mp4() {
  song_through_script mp4 "ma chanson.mp4" -c:v libx264 -bf 3 -pix_fmt yuv420p -c:a aac || return
  # A second run with the source unchanged reuses the converted file.
  local avi="$APP_DIR/ma chanson/ma chanson.avi" before
  before=$(stat -c %Y.%s "$avi")
  start_time_song "$APP_DIR/ma chanson.mp4" "$APP_DIR/paroles.txt"
  local dialog
  dialog=$(wait_open_dialog 30000) || { fail "no chooser on the second run"; return; }
  song_output | grep -q '^Reusing ' || fail "the second run does not reuse the converted file: $(song_output | head -n 2 | tr '\n' '|')"
  check_eq "$(stat -c %Y.%s "$avi")" "$before" "the converted file after the second run"
  drv cancel "$dialog"
  wait_message_box 10000 && drv press "$MESSAGE_BOX" 1
  wait_exit 15
}
scenario "time-song.sh on an H.264 MP4: converted with progress, every picture in its slot, clicks at 2.0 s and 2.5 s give 50 and 62, reused the second time" song_from_mp4

song_from_mjpeg() {
  song_through_script mjpeg song.avi -c:v mjpeg -q:v 3 -c:a pcm_s16le
}
scenario "time-song.sh on an MJPEG AVI: converted, every picture in its slot, clicks give 50 and 62" song_from_mjpeg

song_from_xvid() {
  # Packed B-frames, as XviD writes them into AVI files.
  song_through_script xvid song.avi -c:v libxvid -bf 2 -vtag XVID -c:a libmp3lame
  local b
  b=$(ffprobe -v error -select_streams v:0 -show_frames -show_entries frame=pict_type -of csv=p=0 "$APP_DIR/song.avi" | grep -c B || true)
  check_gt "$b" 0 "B-frames in the XviD source"
}
scenario "time-song.sh on an XviD AVI with B-frames: converted, every picture in its slot, clicks give 50 and 62" song_from_xvid

# A still after a seek, while stopped: the whole picture of the frame the
# pane stands on, not a mix of two.  Key frames are 26 apart; the seeks land
# between them, forward and back.
still_after_seek() {
  new_app_dir still
  write_text_file "$APP_DIR/Zarbel.in" $'&La &la\n'
  local video="$E2E_WORK/videos/numbered-keys-26.avi"
  make_numbered_video "$video" 4 -c:v msvideo1 -pix_fmt rgb555le -keyint_min 25 -an
  open_with_video "$video" || return
  local trackbar
  trackbar=$(child_window "$PANE" "$PLAYBAR_TRACKBAR")
  local channel=($(drv rect "$trackbar" "$TBM_GETCHANNELRECT" 0))
  local pane=($(drv children "$MAIN" | awk -F'\t' '$2 == "MCIWndClass" { print $5; exit }'))
  local fraction x frame shown previous
  for fraction in 45 20 85; do
    x=$((channel[0] + (channel[2] - channel[0]) * fraction / 100))
    previous=$(pane_position "$PANE")
    drag_thumb_to "$trackbar" "$x"
    wait_until 3 prints_other_than "$previous" pane_position "$PANE" || fail "the drag to $fraction % did not seek"
    frame=$(pane_position "$PANE")
    # The still comes a moment after the seek: the picture once it shows that frame.
    wait_until 3 shows_picture "$frame" "still-$fraction"
    shown=$(screen_picture_number "$(shot "still-$fraction")" $((pane[0] + 1)) $((pane[1] + 1 + 120)))
    check_eq "$shown" "$frame" "number on the picture after a seek to $fraction % (frame $frame)"
    [ $((frame % 26)) -ne 0 ] || note "frame $frame is a key frame"
  done
  drv close "$MAIN"
  wait_exit 10
  check_eq "$APP_EXIT" "0" "exit code"
}
scenario "a still after a seek while stopped shows the whole picture of its frame, between key frames" still_after_seek

# Whether the pane's numbered picture shows that number now (pane from
# still_after_seek).
shows_picture() {  # NUMBER NAME
  [ "$(screen_picture_number "$(shot "$2")" $((pane[0] + 1)) $((pane[1] + 1 + 120)))" = "$1" ]
}

# The number a numbered 320-wide picture shows, read on a screenshot across
# the row at X Y.
screen_picture_number() {  # PNG X Y
  convert "$1" -crop "320x1+$2+$3" +repage -scale '8x1!' -colorspace gray -threshold 50% txt:- |
    awk -F'[:,]' 'NR > 1 { if ($0 ~ /#FFFFFF|gray\(255\)|white/) n += 2 ^ $1 } END { print n + 0 }'
}

# An MKV at 29.97 frames a second: the converted AVI keeps the rate exactly
# (30000/1001) and every picture in its slot.
song_from_mkv_29_97() {
  new_app_dir song-mkv
  rm -f "$APP_DIR/Zarbel.exe"
  NUMBERED_RATE=30000/1001 make_numbered_video "$APP_DIR/clip.mkv" 2 -c:v libx264 -pix_fmt yuv420p -c:a libopus
  write_text_file "$APP_DIR/paroles.txt" $'&La\n'
  start_time_song "$APP_DIR/clip.mkv" "$APP_DIR/paroles.txt" "$APP_DIR/chanson"
  local dialog
  dialog=$(wait_open_dialog 60000) || { fail "no video chooser after the script ($(song_output | tail -n 3 | tr '\n' '|'))"; return; }
  local avi="$APP_DIR/chanson/clip.avi"
  check_eq "$(stream_field "$avi" v r_frame_rate)" "30000/1001" "frame rate of the converted video"
  local numbers
  numbers=$(picture_numbers "$avi")
  check_eq "$(printf '%s\n' "$numbers" | wc -l)" "$(picture_numbers "$APP_DIR/clip.mkv" | wc -l)" "pictures: converted against the source's"
  check_eq "$(printf '%s\n' "$numbers" | awk '$1 != NR - 1 { n++ } END { print n + 0 }')" "0" "converted pictures not in their own time slot"
  drv cancel "$dialog"
  wait_message_box 10000 && drv press "$MESSAGE_BOX" 1
  wait_exit 15
}
scenario "time-song.sh on an MKV at 29.97 fps into a folder named on the command line: the rate kept exactly, every picture in its slot" song_from_mkv_29_97

# --- what the script refuses -----------------------------------------------------

# Each bad input: its message and exit code, and nothing made or started.
song_bad_inputs() {
  new_app_dir bad-song
  rm -f "$APP_DIR/Zarbel.exe"
  local d=$APP_DIR
  ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=25 -t 1 -c:v libx264 -pix_fmt yuv420p "$d/good.mp4"
  ffmpeg -loglevel error -y -f lavfi -i sine=f=440:d=1 "$d/sound.wav"
  printf 'not a video\n' >"$d/text.mp4"
  write_text_file "$d/paroles.txt" $'&La &la\n'
  write_text_file "$d/plain.txt" $'La la, no marks\n'
  printf 'x' >"$d/a-file"
  # args (| between them) | exit code | what the message says
  local cases=(
    "$d/good.mp4|2|give a video and a lyrics file"
    "$d/good.mp4|$d/paroles.txt|$d/x|$d/y|2|give a video and a lyrics file"
    "--bogus|$d/good.mp4|$d/paroles.txt|2|unknown option: --bogus"
    "$d/absent.mp4|$d/paroles.txt|2|no such video file: $d/absent.mp4"
    "$d|$d/paroles.txt|2|the video is not a readable file"
    "$d/good.mp4|$d/absent.txt|2|no such lyrics file: $d/absent.txt"
    "$d/good.mp4|$d/plain.txt|2|the lyrics file has no syllable mark \"&\""
    "$d/text.mp4|$d/paroles.txt|2|ffmpeg cannot read the video"
    "$d/sound.wav|$d/paroles.txt|2|the video has no pictures"
    "$d/good.mp4|$d/paroles.txt|$d/a-file|2|the song folder is a file"
  )
  local row fields args expected_code expected_text out code
  for row in "${cases[@]}"; do
    IFS='|' read -r -a fields <<<"$row"
    args=("${fields[@]:0:${#fields[@]}-2}")
    expected_code=${fields[-2]} expected_text=${fields[-1]}
    code=0
    out=$("$TIME_SONG" "${args[@]}" 2>&1 </dev/null) || code=$?
    check_eq "$code" "$expected_code" "exit code for '${args[*]}'"
    printf '%s' "$out" | grep -qF -- "$expected_text" || fail "message for '${args[*]}': '$out', expected '$expected_text'"
    printf '%s' "$out" | grep -q '^Starting\|^Converting' && fail "'${args[*]}' started something: $out"
  done
  # Nothing made: no song folder (good/, sound/, text/), no program copied.
  check_eq "$(find "$d" -mindepth 1 -type d | wc -l)" "0" "folders made by refused runs"
  check_eq "$(find "$d" -name Zarbel.exe | wc -l)" "0" "programs copied by refused runs"
  check_eq "$(pgrep -f -- "$d/.*Zarbel.exe" | wc -l)" "0" "programs started by refused runs"
}
scenario "time-song.sh refuses bad input: a table of message, exit code, nothing made or started" song_bad_inputs

# --- screens of other sizes ---------------------------------------------------------

# A big video on a screen smaller than it: the window inside the screen, the
# picture smaller with its aspect, Play plays, clicks on the strip recorded.
big_video_on_screen() {  # VIDEO_SIZE SCREEN_SIZE
  local video_w=${1%x*} video_h=${1#*x} screen_w=${2%x*} screen_h=${2#*x}
  use_screen "$2" || return
  new_app_dir "big-$1"
  write_text_file "$APP_DIR/Zarbel.in" $'&La &la &li\n'
  open_with_video "$(make_avi "$1" 3)" || return
  local window=($(drv find Zarbel "Zarbel 2.0" | cut -f5))
  [ "${window[0]}" -ge 0 ] && [ "${window[1]}" -ge 0 ] && [ "${window[2]}" -le "$screen_w" ] &&
    [ "${window[3]}" -le "$screen_h" ] || fail "window ${window[*]} is not inside the ${2} screen"
  local g=($(client_geometry "$MAIN"))
  local pane=($(drv children "$MAIN" | awk -F'\t' '$2 == "MCIWndClass" { print $5; exit }'))
  local play_rect
  play_rect=$(child_rect "$PANE" "$PLAYBAR_PLAY")
  local play=($play_rect)
  [ "${play[3]}" -le $((g[3] + g[1])) ] || fail "Play (${play_rect}) is below the client area"
  # The picture: the pane less its playbar and border, the video's aspect kept.
  local shown_w=$((g[0])) shown_h=$((pane[3] - pane[1] - (play[3] - play[1]) - 2))
  local aspect_error=$(( (shown_w * video_h - shown_h * video_w) / video_w ))
  [ "${aspect_error#-}" -le 1 ] || fail "picture ${shown_w}x$shown_h does not keep the aspect of $1"
  check_eq "$((g[1]))" "$((shown_h + 65))" "client height for a ${shown_w}x$shown_h picture"
  note "window ${window[*]} on $2; picture ${shown_w}x$shown_h"

  click_at $(rect_centre "$play_rect")
  check_gt "$(wait_position_above "$PANE" 5 3)" 5 "position after Play"
  strip_geometry
  [ "$CLICK_Y" -lt "$screen_h" ] || fail "the strip (y $CLICK_Y) is off the screen"
  local i
  for i in 1 2; do
    mouse_to "$CLICK_X" "$CLICK_Y"
    mouse_down
    sleep 0.2
    mouse_up
    sleep 0.2
  done
  wait_until 3 has_lines "$APP_DIR/Zarbel.frm" 2
  drv close "$MAIN"
  wait_exit 10
  check_eq "$APP_EXIT" "0" "exit code"
  check_click_log "$APP_DIR/Zarbel.frm" 2
  end_screen
}

video_1080p_on_1280x1024() {
  big_video_on_screen 1920x1080 1280x1024
}
scenario "a 1920x1080 video on a 1280x1024 screen: the window inside it, Play plays, strip clicks recorded" video_1080p_on_1280x1024

video_720p_on_1366x768() {
  big_video_on_screen 1280x720 1366x768
}
scenario "a 1280x720 video on a 1366x768 screen: the window inside it, Play plays, strip clicks recorded" video_720p_on_1366x768

# --- odd pictures --------------------------------------------------------------

# An uncompressed AVI stored top-down, ffmpeg's default: the pane and the
# window get its real size, Play sits in the pane and plays.
top_down_avi() {
  new_app_dir top-down
  write_text_file "$APP_DIR/Zarbel.in" $'&La &la\n'
  local video="$E2E_WORK/videos/top-down-240x180.avi"
  mkdir -p "$E2E_WORK/videos"
  ffmpeg -loglevel error -y -f lavfi -i testsrc=size=240x180:rate=25 -t 2 -c:v rawvideo -pix_fmt bgr24 "$video"
  local height
  height=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(8192); i=d.find(b"strf"); print(struct.unpack("<i", d[i+16:i+20])[0])' "$video")
  check_eq "$height" "-180" "the file's stored height (negative: top-down)"
  open_with_video "$video" || return
  check_eq "$(client_geometry "$MAIN" | cut -d' ' -f1-2)" "240 245" "client area for a 240x180 video"
  local pane=($(drv children "$MAIN" | awk -F'\t' '$2 == "MCIWndClass" { print $5; exit }'))
  local play_rect
  play_rect=$(child_rect "$PANE" "$PLAYBAR_PLAY")
  local play=($play_rect)
  [ "${play[1]}" -ge $((pane[1] + 180)) ] && [ "${play[3]}" -le "${pane[3]}" ] ||
    fail "Play ($play_rect) is not in the pane (${pane[*]}) under the picture"
  click_at $(rect_centre "$play_rect")
  check_gt "$(wait_position_above "$PANE" 5 3)" 5 "position after Play"
  drv close "$MAIN"
  wait_exit 10
  check_eq "$APP_EXIT" "0" "exit code"
}
scenario "a top-down uncompressed AVI: its real size, Play in the pane, it plays" top_down_avi

# A 16x16 video: the window is wide enough for the menu bar on one row, and
# the playbar and the strip are inside it.
tiny_video() {
  new_app_dir tiny
  write_text_file "$APP_DIR/Zarbel.in" $'&La &la\n'
  open_with_video "$(make_avi 16x16 2)" || return
  local g=($(client_geometry "$MAIN"))
  # A menu bar on more rows would take its height from the client area.
  check_eq "${g[1]}" "$((16 + 65))" "client height for a 16x16 video (menu bar on one row)"
  local play=($(child_rect "$PANE" "$PLAYBAR_PLAY")) menu=($(child_rect "$PANE" "$PLAYBAR_MENU"))
  [ "${menu[2]}" -le $((g[2] + g[0])) ] && [ "${play[3]}" -le $((g[3] + g[1])) ] ||
    fail "Play and Menu (${play[*]}, ${menu[*]}) are not inside the client area (${g[*]})"
  strip_geometry
  local text
  text=$(dark_pixels "$(shot tiny)" "${g[2]}" "${play[3]}" "${g[0]}" $((g[3] + g[1] - play[3])))
  check_gt "$text" 20 "dark pixels of the strip's text inside the window"
  drv close "$MAIN"
  wait_exit 10
  check_eq "$APP_EXIT" "0" "exit code"
}
scenario "a 16x16 video: the menu bar on one row, playbar and strip inside the window" tiny_video
