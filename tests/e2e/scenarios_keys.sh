# The keys that time a song: the space bar as the mouse button, Backspace and
# Ctrl+Z to take back the last click.

# --- helpers for these scenarios ------------------------------------------

space_down() { xdotool keydown space; }
space_up() { xdotool keyup space; }

# Holds the input down, takes the strip's red ("count minx maxx"), lets go
# and waits until the click log holds that many records.
red_while_held() {  # mouse|space NAME RECORDS -> prints the red
  local red
  if [ "$1" = mouse ]; then mouse_to "$CLICK_X" "$CLICK_Y"; mouse_down; else space_down; fi
  red=$(strip_red_when red "$2")
  if [ "$1" = mouse ]; then mouse_up; else space_up; fi
  wait_until 3 has_lines "$APP_DIR/Zarbel.frm" "$3"
  echo "$red"
}

# --- scenarios ------------------------------------------------------------

# The same song timed with the mouse, then again with the space bar after
# "&Recommencer": the same red syllables while held, the same log.
space_times_like_mouse() {
  new_app_dir keys-like-mouse
  write_text_file "$APP_DIR/Zarbel.in" $'&Ka&ra|&o&ke\n&Deu&xiè&me\n'
  open_with_video "$(make_avi 320x240 30)" || return
  play_with_button || return
  strip_geometry
  local syllables=(Ka ra o ke Deu xiè me) i
  local mouse_red=()
  for i in "${!syllables[@]}"; do
    mouse_red+=("$(red_while_held mouse "mouse-${syllables[$i]}" $((i + 1)))")
  done
  check_click_log "$APP_DIR/Zarbel.frm" 7
  cp "$APP_DIR/Zarbel.frm" "$E2E_WORK/mouse.frm"

  menu_restart || return
  wait_until 3 emptied "$APP_DIR/Zarbel.frm"
  check_eq "$(stat -c %s "$APP_DIR/Zarbel.frm")" "0" "click log size after '&Recommencer'"
  # The focus went back to Play with the menu gone: space must time, not pause.
  local before red
  before=$(pane_position "$PANE")
  for i in "${!syllables[@]}"; do
    red=$(red_while_held space "space-${syllables[$i]}" $((i + 1)))
    [ "$red" != 0 ] || fail "no red on the strip while space holds '${syllables[$i]}'"
    check_eq "$red" "${mouse_red[$i]}" "red pixels (count minx maxx) of '${syllables[$i]}' held by space, against the mouse"
    check_eq "$(records_in "$APP_DIR/Zarbel.frm")" "$((i + 1))" "records after space let '${syllables[$i]}' go"
  done
  check_eq "$(strip_red_when none released-last)" "0" "red pixels after the last release"
  check_click_log "$APP_DIR/Zarbel.frm" 7
  check_frames_rise "$APP_DIR/Zarbel.frm"
  local first last
  first=$(read_text_file "$APP_DIR/Zarbel.frm" | head -n1 | cut -d' ' -f1)
  last=$(read_text_file "$APP_DIR/Zarbel.frm" | tail -n1 | cut -d' ' -f2)
  check_ge "$first" "$before" "first press by space, no earlier than the frame where the space timing began"
  check_gt "$last" "$first" "last release by space, after the first press (the video plays on)"
  # Seven presses on a focused Play button would have left the video paused.
  local now
  now=$(pane_position "$PANE")
  check_gt "$(wait_position_above "$PANE" "$now" 3)" "$now" "position after the space timing (the video still plays)"

  drv close "$MAIN"
  wait_exit 10
  check_eq "$APP_EXIT" "0" "exit code"
}
scenario "a song timed with the mouse, then with the space bar while Play has the focus: same red, same log, the video plays on" space_times_like_mouse

# Auto-repeat, and the mouse and the space bar mixed: one record per press
# and release, whichever came first, and nothing while the other is down.
space_repeat_and_mixed() {
  new_app_dir keys-mixed
  write_text_file "$APP_DIR/Zarbel.in" $'&un &deux &trois &quatre &cinq\n'
  open_with_video "$(make_avi 320x240 30)" || return
  play_with_button || return
  strip_geometry

  # Held for two seconds (the sleep is the measure): the key repeats, the
  # log takes one record.
  space_down
  sleep 2
  local held
  held=$(cat "$APP_DIR/Zarbel.frm")
  [[ "$held" =~ ^[0-9]+\ $ ]] || fail "while space is held the log is not one press: '$held'"
  # Backspace while a press is held does nothing.
  xdotool key BackSpace
  stays 0.3 "$held" cat "$APP_DIR/Zarbel.frm" ||
    fail "the log after Backspace while space is held: '$(cat "$APP_DIR/Zarbel.frm")', expected '$held'"
  space_up
  check_click_log "$APP_DIR/Zarbel.frm" 1

  # The mouse holds the press: space is ignored, down and up.
  mouse_to "$CLICK_X" "$CLICK_Y"
  mouse_down
  sleep 0.15
  xdotool keydown space sleep 0.15 keyup space sleep 0.15
  mouse_up
  check_click_log "$APP_DIR/Zarbel.frm" 2

  # The space bar holds it: the mouse is ignored.
  space_down
  sleep 0.15
  xdotool mousedown 1 sleep 0.15 mouseup 1 sleep 0.15
  space_up
  check_click_log "$APP_DIR/Zarbel.frm" 3

  # Overlapping: space down, mouse down, space up, mouse up is one click
  # (space's); the mouse's release after it is no release of its own.
  space_down
  sleep 0.15
  mouse_down
  sleep 0.15
  space_up
  sleep 0.15
  mouse_up
  check_click_log "$APP_DIR/Zarbel.frm" 4
  # And a plain mouse click still counts.
  click_once
  check_click_log "$APP_DIR/Zarbel.frm" 5
  check_frames_rise "$APP_DIR/Zarbel.frm"

  drv close "$MAIN"
  wait_exit 10
  check_eq "$APP_EXIT" "0" "exit code"
}
scenario "space held 2 s is one record; mouse and space mixed stay press-release pairs; Backspace while held does nothing" space_repeat_and_mixed

# Backspace takes back the last click, on disk and on the strip, and Ctrl+Z
# undoes the last change;
# the next click lands in its place, and "Génerer !" reads what remains.
take_back_last_click() {
  new_app_dir keys-take-back
  # The third syllable ends the first segment, so taking it back brings that
  # segment back on the strip.
  write_text_file "$APP_DIR/Zarbel.in" $'&Ka&ra&o|&ke&De\n&xiè&me\n'
  open_with_video "$(make_avi 320x240 30)" || return
  play_with_button || return
  strip_geometry
  local start
  start=$(strip_picture first-segment)

  # Backspace with no record yet does nothing.
  xdotool key BackSpace
  stays 0.3 0 file_size "$APP_DIR/Zarbel.frm" ||
    fail "click log size after Backspace on an empty log: $(file_size "$APP_DIR/Zarbel.frm")"
  check_eq "$(pixels_apart "$start" "$(strip_picture nothing-to-take-back)")" "0" "strip pixels moved by Backspace on an empty log"

  tap_space
  tap_space
  check_click_log "$APP_DIR/Zarbel.frm" 2
  cp "$APP_DIR/Zarbel.frm" "$E2E_WORK/two.frm"
  local third_segment third_red
  third_segment=$(strip_settled before-third)
  third_red=$(red_while_held space third-held 3)
  check_click_log "$APP_DIR/Zarbel.frm" 3
  local after_three
  after_three=$(strip_settled after-third)
  check_gt "$(pixels_apart "$third_segment" "$after_three")" 0 "pixels changed when the third click ended the segment"

  xdotool key BackSpace
  wait_until 3 same_bytes "$APP_DIR/Zarbel.frm" "$E2E_WORK/two.frm" ||
    fail "after Backspace the log is not the first two records: $(od -c "$APP_DIR/Zarbel.frm" | head -n 3 | tr '\n' '|')"
  wait_until 3 strip_shows "$third_segment" taken-back ||
    fail "strip pixels apart from the third syllable's segment after Backspace: $(pixels_apart "$third_segment" "$(strip_picture taken-back)")"

  # The next click lands in the third one's place, later in the video.
  check_eq "$(red_while_held space third-again 3)" "$third_red" "red of the syllable timed again"
  check_click_log "$APP_DIR/Zarbel.frm" 3
  cmp -s <(head -c "$(stat -c %s "$E2E_WORK/two.frm")" "$APP_DIR/Zarbel.frm") "$E2E_WORK/two.frm" ||
    fail "the first two records changed when the third was timed again"
  check_frames_rise "$APP_DIR/Zarbel.frm"
  wait_until 3 strip_shows "$after_three" after-third-again ||
    fail "strip pixels apart from the next segment after the third click again: $(pixels_apart "$after_three" "$(strip_picture after-third-again)")"

  # Ctrl+Z undoes the last change: a tap undone is taken back, a take-back
  # undone brings its click back; Backspace walks back to the song's start.
  xdotool key ctrl+z
  wait_until 3 same_bytes "$APP_DIR/Zarbel.frm" "$E2E_WORK/two.frm" || fail "after Ctrl+Z the log is not the first two records"
  xdotool key BackSpace
  wait_until 3 has_lines "$APP_DIR/Zarbel.frm" 1 || fail "Backspace on two records did not leave one"
  xdotool key ctrl+z
  wait_until 3 same_bytes "$APP_DIR/Zarbel.frm" "$E2E_WORK/two.frm" ||
    fail "after Ctrl+Z on a take-back the log is not the first two records"
  xdotool key BackSpace
  wait_until 3 has_lines "$APP_DIR/Zarbel.frm" 1 || fail "Backspace on two records did not leave one"
  xdotool key BackSpace
  wait_until 3 emptied "$APP_DIR/Zarbel.frm"
  check_eq "$(stat -c %s "$APP_DIR/Zarbel.frm")" "0" "click log size after three clicks taken back"
  wait_until 3 strip_shows "$start" all-taken-back ||
    fail "strip pixels apart from the first segment after all clicks taken back: $(pixels_apart "$start" "$(strip_picture all-taken-back)")"
  xdotool key BackSpace
  stays 0.3 0 file_size "$APP_DIR/Zarbel.frm" ||
    fail "click log size after one Backspace too many: $(file_size "$APP_DIR/Zarbel.frm")"

  # The whole song, one slip taken back on the way, then "Génerer !".
  local i
  for i in 1 2 3 4; do tap_space; done
  check_click_log "$APP_DIR/Zarbel.frm" 4
  xdotool key BackSpace
  wait_until 3 has_lines "$APP_DIR/Zarbel.frm" 3 || fail "Backspace on four records did not leave three"
  for i in 4 5 6 7; do tap_space; done
  check_click_log "$APP_DIR/Zarbel.frm" 7
  check_frames_rise "$APP_DIR/Zarbel.frm"
  generate_quietly "$APP_DIR/Zarbel.out" "a log that fits the lyrics" || return
  check_same_as_generator "$APP_DIR/Zarbel.out" "$APP_DIR/Zarbel.in" "$APP_DIR/Zarbel.frm" "subtitle file"
  check_eq "$(read_text_file "$APP_DIR/Zarbel.out" | grep -c '^{')" "9" "entries in the subtitle file"

  drv close "$MAIN"
  wait_exit 10
  check_eq "$APP_EXIT" "0" "exit code"
  check_click_log "$APP_DIR/Zarbel.frm" 7
}
scenario "Backspace takes back the last click and Ctrl+Z undoes the last change, on disk and on the strip; the next click takes its place; 'Génerer !' as zarbel-gen" take_back_last_click

# Under the end check's warning, which has no owner, the main window takes
# input while the generation runs: the keys must change nothing, as clicks do.
keys_during_generation() {
  new_app_dir keys-generation
  write_text_file "$APP_DIR/Zarbel.in" $'&Pa&ro&les\n&sans &fin\n'
  open_with_video "$(make_avi 320x240 30)" || return
  play_with_button || return
  strip_geometry
  local i
  for i in 1 2 3 4 5 6 7; do tap_space; done
  check_click_log "$APP_DIR/Zarbel.frm" 7
  cp "$APP_DIR/Zarbel.frm" "$E2E_WORK/seven.frm"
  menu_generate || return
  wait_message_box 10000 || { fail "no warning for 5 marks and 7 clicks"; return; }
  check_eq "$MESSAGE_CAPTION" "Attention !" "warning caption"
  local before now
  before=$(strip_picture under-end-check)
  click_once
  tap_space
  xdotool key BackSpace
  xdotool key ctrl+z
  stays 0.3 "$(cat "$E2E_WORK/seven.frm")" cat "$APP_DIR/Zarbel.frm" ||
    fail "keys during the generation changed the log"
  check_eq "$(pixels_apart "$before" "$(strip_picture keys-under-end-check)")" "0" "strip pixels moved by keys during the generation"
  now=$(pane_position "$PANE")
  check_gt "$(wait_position_above "$PANE" "$now" 3)" "$now" "position during the generation (the video still plays)"
  press_message_ok "the end-check warning"
  answer_messages 700
  wait_for_file "$APP_DIR/Zarbel.out" 10 || { fail "no subtitle file after the end check"; return; }
  check_same_as_generator "$APP_DIR/Zarbel.out" "$APP_DIR/Zarbel.in" "$E2E_WORK/seven.frm" "subtitle file"
  # Once it is over, the keys time and take back again.  The warning had
  # the focus: Play twice (pause, play) gives it back to the window.
  click_play
  click_play
  tap_space
  check_click_log "$APP_DIR/Zarbel.frm" 8
  xdotool key BackSpace
  wait_until 3 same_bytes "$APP_DIR/Zarbel.frm" "$E2E_WORK/seven.frm" ||
    fail "Backspace after the generation did not take back the eighth click"
  drv close "$MAIN"
  wait_exit 10
  check_eq "$APP_EXIT" "0" "exit code"
}
scenario "space, Backspace and Ctrl+Z under the end check's warning change nothing; after it they time and take back again" keys_during_generation
