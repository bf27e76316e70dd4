# The timed exports from the program: the subtitle file's name asks for the
# format, the open video gives the rate and size, Zarbel.ini the offset.

# What zarbel-gen.exe writes under Wine from copies of the two files, with
# the video and any further options, as the reference.
export_reference() {  # VIDEO LYRICS CLICKLOG OUT [OPTION...]
  local gen video=$1 lyrics=$2 clicks=$3 out=$4
  shift 4
  gen="$(dirname "$DRIVER_EXE")/zarbel-gen.exe"
  cp "$lyrics" "$E2E_WORK/ref-lyrics"
  cp "$clicks" "$E2E_WORK/ref-clicks"
  wine "$gen" --video "$(winpath "$video")" "$@" "$(winpath "$E2E_WORK/ref-lyrics")" \
    "$(winpath "$E2E_WORK/ref-clicks")" "$(winpath "$out")" >"$E2E_WORK/ref-gen.log" 2>&1 ||
    fail "zarbel-gen.exe failed: $(tr '\r\n' '  ' <"$E2E_WORK/ref-gen.log")"
}

# Plays the video and clicks COUNT syllables through, as a user does.
click_syllables() {  # COUNT
  click_play
  strip_geometry
  local i
  for i in $(seq "$1"); do click_once; done
  check_click_log "$APP_DIR/Zarbel.frm" "$1"
}

# "Génerer !" with the subtitle name song.ass: the file is what zarbel-gen
# --video writes; named Zarbel.out again, the frame file is as it always was.
export_ass_from_program() {
  new_app_dir export-ass
  write_text_file "$APP_DIR/Zarbel.in" $'&Ka&ra|&o&ké\n&Chan&té\n'
  local video
  video=$(make_avi 320x240 20)
  open_with_video "$video" || return
  name_subtitle_file "$(winpath "$APP_DIR/song.ass")" || return
  click_syllables 6

  menu_generate || return
  wait_for_file "$APP_DIR/song.ass" 10 || { fail "no song.ass after 'Génerer !'"; return; }
  answer_messages 500
  check_eq "${#MESSAGES[@]}" "0" "messages for a log that fits the lyrics (${MESSAGES[*]:-})"
  [ -e "$APP_DIR/Zarbel.out" ] && fail "a frame file was written beside song.ass"
  export_reference "$video" "$APP_DIR/Zarbel.in" "$APP_DIR/Zarbel.frm" "$E2E_WORK/ref.ass"
  cmp -s "$APP_DIR/song.ass" "$E2E_WORK/ref.ass" ||
    fail "song.ass differs from zarbel-gen --video's: $(diff <(od -c "$APP_DIR/song.ass") <(od -c "$E2E_WORK/ref.ass") | head -n 6 | tr '\n' '|')"
  check_eq "$(head -c 16 "$APP_DIR/song.ass" | od -An -c | tr -s ' ')" " 357 273 277 [ S c r i p t I n f o ]" "the file's start"
  check_eq "$(grep -c '^PlayResX: 320' "$APP_DIR/song.ass")" "1" "the video's width in the script"
  check_eq "$(grep -c '^Dialogue: ' "$APP_DIR/song.ass")" "2" "Dialogue lines"
  check_eq "$(grep -c '\\N{\\kf[0-9]*}o' "$APP_DIR/song.ass")" "1" "the split line's second row"
  check_eq "$(grep -c '{\\kf[0-9]*}ké' "$APP_DIR/song.ass")" "1" "é in UTF-8"

  # Zarbel.out again: the frame-numbered file, as zarbel-gen writes it.
  name_subtitle_file "$(winpath "$APP_DIR/Zarbel.out")" || return
  menu_generate || return
  wait_for_file "$APP_DIR/Zarbel.out" 10 || { fail "no Zarbel.out after 'Génerer !'"; return; }
  answer_messages 500
  check_same_as_generator "$APP_DIR/Zarbel.out" "$APP_DIR/Zarbel.in" "$APP_DIR/Zarbel.frm" "frame file"
  check_eq "$(read_text_file "$APP_DIR/Zarbel.out" | grep -c '^{')" "8" "entries in the frame file"
  drv close "$MAIN"
  wait_exit 10
  check_eq "$APP_EXIT" "0" "exit code"
}
scenario "subtitle name song.ass, real clicks, 'Génerer !': the ASS of zarbel-gen --video; Zarbel.out: the frame file" export_ass_from_program

# The offset in Zarbel.ini's "export" section moves every click, and stays
# in the file after the program ends.
export_offset_from_ini() {
  new_app_dir export-offset
  write_text_file "$APP_DIR/Zarbel.in" $'&Un &deux &trois\n'
  write_text_file "$APP_DIR/Zarbel.ini" "[output]
filename=$(winpath "$APP_DIR/chanson.srt")
[export]
offset=-5
"
  local video
  video=$(make_avi 320x240 20)
  open_with_video "$video" || return
  click_syllables 3
  menu_generate || return
  wait_for_file "$APP_DIR/chanson.srt" 10 || { fail "no chanson.srt after 'Génerer !'"; return; }
  answer_messages 500
  export_reference "$video" "$APP_DIR/Zarbel.in" "$APP_DIR/Zarbel.frm" "$E2E_WORK/ref.srt" --offset -5
  cmp -s "$APP_DIR/chanson.srt" "$E2E_WORK/ref.srt" || fail "chanson.srt differs from zarbel-gen --offset -5's"
  export_reference "$video" "$APP_DIR/Zarbel.in" "$APP_DIR/Zarbel.frm" "$E2E_WORK/ref0.srt"
  cmp -s "$APP_DIR/chanson.srt" "$E2E_WORK/ref0.srt" && fail "the offset changed nothing"
  check_eq "$(read_text_file "$APP_DIR/chanson.srt" | sed -n 3p)" "Un deux trois" "the cue's text"
  menu_quit || return
  wait_exit 10
  check_eq "$(read_text_file "$APP_DIR/Zarbel.ini" | grep -A1 -xF '[export]' | tail -n1)" "offset=-5" "the offset kept in Zarbel.ini"
}
scenario "offset=-5 in Zarbel.ini and the name chanson.srt: the SRT of zarbel-gen --offset -5, the key kept" export_offset_from_ini
