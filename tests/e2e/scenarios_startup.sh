# Start-up, the video pane and its playbar, the lyric strip and the clicks.

# --- scenarios ------------------------------------------------------------

# The whole of a normal session: chooser, Play, every syllable clicked with
# the real mouse while the video plays, the close box.
normal_run() {
  new_app_dir normal
  write_text_file "$APP_DIR/Zarbel.in" $'&Ka&ra|&o&ke\n&Deu&xiè&me\n'
  local video
  video=$(make_avi 320x240 20)
  open_with_video "$video" || return

  local window_line
  window_line=$(drv find Zarbel "Zarbel 2.0" | cut -f5)
  local g=($(client_geometry "$MAIN"))
  check_eq "${g[0]}x${g[1]}" "320x$((305 + $(status_bar_height)))" "client area for a 320x240 video"
  check_eq "$(echo "$window_line" | cut -d' ' -f1-2)" "0 0" "main window's top-left corner"
  check_eq "$(pane_position "$PANE")" "0" "position before the user plays"

  # Play with the playbar's own button, a real click.
  click_at $(rect_centre "$(child_rect "$PANE" "$PLAYBAR_PLAY")")
  local i frame=0
  for i in $(seq 30); do
    frame=$(pane_position "$PANE")
    [ "$frame" -gt 0 ] && break
    sleep 0.1
  done
  check_gt "$frame" 0 "position after Play"

  strip_geometry
  local syllables=(Ka ra o ke Deu xiè me)
  local red lo hi previous_lo=-1 previous_hi=-1
  for i in "${!syllables[@]}"; do
    mouse_to "$CLICK_X" "$CLICK_Y"
    mouse_down
    red=($(strip_red_when red "held-${syllables[$i]}"))
    mouse_up
    if [ "${red[0]}" -eq 0 ]; then
      fail "no red on the strip while '${syllables[$i]}' is held"
      continue
    fi
    lo=${red[1]} hi=${red[2]}
    # Within a segment the red syllable moves right; a new segment starts at the left.
    case $i in
      0|2|4) [ "$previous_lo" -lt 0 ] || [ "$lo" -lt "$previous_lo" ] ||
               fail "'${syllables[$i]}' starts a segment but is red at x $lo, right of the previous one ($previous_lo)" ;;
      *) [ "$lo" -gt "$previous_hi" ] ||
           fail "'${syllables[$i]}' is red at x $lo..$hi, not right of the syllable before (..$previous_hi)" ;;
    esac
    previous_lo=$lo previous_hi=$hi
    if [ "$i" -eq 0 ] || [ "$i" -eq 6 ]; then
      check_eq "$(strip_red_when none "released-${syllables[$i]}")" "0" "red pixels after '${syllables[$i]}' is released"
    else
      wait_until 3 has_lines "$APP_DIR/Zarbel.frm" $((i + 1)) || fail "no line in the click log for '${syllables[$i]}'"
    fi
  done

  click_at $(drv close-box "$MAIN")
  wait_exit 10
  check_eq "$APP_EXIT" "0" "exit code after the close box"

  check_click_log "$APP_DIR/Zarbel.frm" 7
  # Frames rise: each press no later than its release, each click no
  # earlier than the one before, and the video moved meanwhile.
  local order
  order=$(read_text_file "$APP_DIR/Zarbel.frm" | awk '
    { if ($1 > $2) print "press after release on line " NR
      if (NR > 1 && $1 < last) print "line " NR " starts before the line above ends"
      if (NR == 1) first = $1
      last = $2 }
    END { if (last <= first) print "the frames did not move (" first " .. " last ")"
          if (last > 500) print "a number beyond the video'"'"'s 500 frames (" last "): not frames" }')
  check_eq "$order" "" "order of the frames in the click log"

  local ini dir
  ini=$(read_text_file "$APP_DIR/Zarbel.ini")
  dir=$(winpath "$APP_DIR")
  check_eq "$(printf '%s\n' "$ini" | grep -c '^filename=')" "3" "names in Zarbel.ini"
  for name in Zarbel.in Zarbel.frm Zarbel.out; do
    printf '%s\n' "$ini" | grep -qxF "filename=$dir\\$name" || fail "Zarbel.ini does not hold $dir\\$name: $(printf '%s' "$ini" | tr '\n' '|')"
  done
  printf '%s\n' "$ini" | grep -A1 -xF '[input]' | grep -qF 'Zarbel.in' || fail "[input] does not name the lyrics file"
  printf '%s\n' "$ini" | grep -A1 -xF '[output]' | grep -qF 'Zarbel.out' || fail "[output] does not name the subtitle file"
}
scenario "normal run: pick the video, play, click every syllable, close box" normal_run

# Cancel in the video chooser ends the program before the window shows.
cancel_video_chooser() {
  new_app_dir cancel
  write_text_file "$APP_DIR/Zarbel.in" $'&Ka&ra\n'
  printf 'old clicks\r\n' >"$APP_DIR/Zarbel.frm"
  write_text_file "$APP_DIR/Zarbel.ini" $'; kept as it is\n[input]\nfilename=Zarbel.in\n'
  local ini_before
  ini_before=$(md5sum <"$APP_DIR/Zarbel.ini")

  start_app
  local dialog main
  dialog=$(wait_open_dialog 20000) || { fail "the video chooser never came"; return; }
  main=$(find_main_window)
  check_ne "$main" "" "the main window exists behind the chooser"
  [ -n "$main" ] && check_eq "$(main_window_visible "$main")" "0" "main window visible behind the chooser"
  check_eq "$(stat -c %s "$APP_DIR/Zarbel.frm")" "0" "click log size while the chooser shows"
  drv cancel "$dialog"

  wait_message_box 10000 || { fail "no message after the cancel"; return; }
  check_eq "$MESSAGE_TEXT" "Impossible d'ouvrir la vidéo" "message text"
  check_eq "$MESSAGE_CAPTION" "Erreur" "message caption"
  [ -n "$main" ] && check_eq "$(main_window_visible "$main")" "0" "main window visible under the message"
  if drv wait-open-dialog 300 >/dev/null; then fail "the video chooser came back after a cancel"; fi
  drv press "$MESSAGE_BOX" "$IDOK"
  wait_exit 10
  check_eq "$APP_EXIT" "0" "exit code"
  check_eq "$(md5sum <"$APP_DIR/Zarbel.ini")" "$ini_before" "Zarbel.ini after the run"
  check_eq "$(stat -c %s "$APP_DIR/Zarbel.frm")" "0" "click log size after the run"
}
scenario "cancel the video chooser: message, exit 0, no window, log emptied, ini kept" cancel_video_chooser

# A configured lyrics file that is missing: the lyrics chooser comes first,
# with no window at all, and comes back after Cancel; the file picked there is
# the one saved at the end.
missing_lyrics_file() {
  new_app_dir missing
  mkdir -p "$APP_DIR/songs"
  write_text_file "$APP_DIR/songs/chanson.txt" $'&Fré&rè&re\n'
  write_text_file "$APP_DIR/Zarbel.ini" "[input]
filename=$(winpath "$APP_DIR/absent/paroles.txt")
"
  start_app
  local dialog second
  dialog=$(wait_open_dialog 20000) || { fail "no chooser for the missing lyrics file"; return; }
  check_eq "$(find_main_window)" "" "main window while the lyrics chooser shows"
  check_eq "$(drv text "$dialog" "$CHOOSER_FILE_TYPE")" "Fichier texte (*.txt)" "the lyrics chooser's first file type"
  check_eq "$(drv text "$dialog" "$CHOOSER_FILE_NAME")" "" "name first offered by the lyrics chooser"
  drv cancel "$dialog"
  drv wait-gone "$dialog" 5000 || fail "the lyrics chooser stayed after Cancel"
  second=$(wait_open_dialog 5000) || { fail "Cancel did not bring the lyrics chooser back"; return; }
  check_eq "$(find_main_window)" "" "main window after the lyrics chooser's Cancel"
  check_eq "$(drv text "$second" "$CHOOSER_FILE_TYPE")" "Fichier texte (*.txt)" "file type of the chooser shown again"
  pick_file "$second" "$APP_DIR/songs/chanson.txt"
  drv wait-gone "$second" 5000 || fail "the lyrics chooser stayed after a pick"

  local video_dialog
  video_dialog=$(wait_open_dialog 10000) || { fail "no video chooser after the lyrics file"; return; }
  check_eq "$(drv text "$video_dialog" "$CHOOSER_FILE_TYPE")" "Video for Windows" "the chooser that follows"
  check_ne "$(find_main_window)" "" "main window once the video chooser shows"
  pick_file "$video_dialog" "$(make_avi 320x240 20)"
  MAIN=$(wait_main_window 10000) || { fail "the main window never showed"; return; }
  drv close "$MAIN"
  wait_exit 10
  check_eq "$APP_EXIT" "0" "exit code"
  read_text_file "$APP_DIR/Zarbel.ini" | grep -A1 -xF '[input]' |
    grep -qxF "filename=$(winpath "$APP_DIR/songs/chanson.txt")" ||
    fail "Zarbel.ini does not name the lyrics file picked: $(read_text_file "$APP_DIR/Zarbel.ini" | tr '\n' '|')"
}
scenario "missing lyrics file: its chooser comes first, before any window, and again after Cancel" missing_lyrics_file

# A click log in a folder that does not exist cannot be created.
click_log_unwritable() {
  new_app_dir unwritable
  write_text_file "$APP_DIR/Zarbel.in" $'&Ka&ra\n'
  write_text_file "$APP_DIR/Zarbel.ini" "[frames]
filename=$(winpath "$APP_DIR/nowhere/Zarbel.frm")
"
  local ini_before
  ini_before=$(md5sum <"$APP_DIR/Zarbel.ini")
  start_app
  wait_message_box 20000 || { fail "no message for the click log"; return; }
  check_eq "$MESSAGE_TEXT" "Impossible d'écrire le fichier intermédiaire" "message text"
  check_eq "$MESSAGE_CAPTION" "Erreur !" "message caption"
  check_eq "$(find_main_window)" "" "main window under the message"
  drv press "$MESSAGE_BOX" "$IDOK"
  wait_exit 10
  check_eq "$APP_EXIT" "1" "exit code"
  check_eq "$(md5sum <"$APP_DIR/Zarbel.ini")" "$ini_before" "Zarbel.ini after the run"
}
scenario "click log cannot be created: message, exit 1" click_log_unwritable

# A press on the main window released over the video is lost: the syllable
# stays red, and the next click adds a second press to the same log line.
release_over_pane() {
  new_app_dir release
  write_text_file "$APP_DIR/Zarbel.in" $'&Un &deux\n'
  open_with_video "$(make_avi 240x180 4)" || return
  local g=($(client_geometry "$MAIN"))
  check_eq "${g[0]}x${g[1]}" "240x$((245 + $(status_bar_height)))" "client area for a 240x180 video"
  strip_geometry
  local video=($(rect_centre "$(drv children "$MAIN" | awk -F'\t' '$2 == "MCIWndClass" { print $5; exit }')"))

  mouse_to "$CLICK_X" "$CLICK_Y"
  mouse_down
  sleep 0.1
  mouse_to "${video[0]}" $((video[1] - 30))
  mouse_up
  local red
  red=($(strip_red_when red lost-release))
  check_gt "${red[0]}" 0 "red pixels after the release over the video"
  mouse_to "$CLICK_X" "$CLICK_Y"
  mouse_down
  sleep 0.1
  mouse_up
  check_eq "$(strip_red_when none after-full-click)" "0" "red pixels after a full click"
  # A quick double click is two clicks, never a double-click message.
  xdotool click --repeat 2 --delay 60 1
  wait_until 3 has_lines "$APP_DIR/Zarbel.frm" 3

  drv close "$MAIN"
  wait_exit 10
  check_eq "$APP_EXIT" "0" "exit code"
  local log
  log=$(read_text_file "$APP_DIR/Zarbel.frm")
  check_eq "$(printf '%s\n' "$log" | grep -c .)" "3" "lines in the click log"
  check_eq "$(printf '%s\n' "$log" | head -n1 | awk '{ print NF }')" "3" "numbers on the first line (two presses, one release)"
  check_eq "$(printf '%s\n' "$log" | sed -n '2,3p' | awk '{ print NF }' | tr '\n' ' ')" "2 2 " "numbers on the double click's two lines"
}
scenario "release over the video: the next line holds two presses; a double click is two clicks" release_over_pane

# Files the pane cannot show: a text file typed in as the video, and an AVI
# with sound only (which crashes Wine's player when it is opened as such).
unplayable_video() {
  local kind file
  for kind in text sound-only; do
    new_app_dir "unplayable-$kind"
    write_text_file "$APP_DIR/Zarbel.in" $'&Ka&ra\n'
    file="$APP_DIR/film.avi"
    if [ "$kind" = text ]; then
      printf 'pas une vidéo\r\n' >"$file"
    else
      ffmpeg -loglevel error -y -f lavfi -i "sine=frequency=440:duration=2" -c:a pcm_s16le "$file"
    fi
    start_app
    local dialog main
    dialog=$(wait_open_dialog 20000) || { fail "$kind: the video chooser never came"; continue; }
    main=$(find_main_window)
    pick_file "$dialog" "$file"
    if ! wait_message_box 10000; then
      fail "$kind: no message for a file the pane cannot show"
      continue
    fi
    check_eq "$MESSAGE_TEXT" "Impossible d'ouvrir la vidéo" "$kind: message text"
    check_eq "$MESSAGE_CAPTION" "Erreur" "$kind: message caption"
    [ -n "$main" ] && check_eq "$(main_window_visible "$main")" "0" "$kind: main window visible"
    drv press "$MESSAGE_BOX" "$IDOK"
    wait_exit 10
    check_eq "$APP_EXIT" "0" "$kind: exit code"
  done
}
scenario "a video the pane cannot show (text, sound only): message, exit 0, never a crash" unplayable_video
