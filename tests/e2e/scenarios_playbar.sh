# The video pane's own playbar, used with the real mouse as a user does:
# Play, pause, resume, the trackbar, the Menu button, and Play at the end.

pane_mode() {  # PANE -> MCI mode (525 stopped, 526 playing)
  drv send "$1" "$MCIWNDM_GETMODE" 0 0
}

trackbar_thumb() {  # TRACKBAR -> the thumb's position
  drv send "$1" "$TBM_GETPOS" 0 0
}

# After a click on Play that pauses: waits until the pane no longer plays,
# then checks that the position holds for half a second (the measure); sets
# PAUSED to that position.
check_pause_holds() {  # WHAT
  wait_until 3 prints_other_than 526 pane_mode "$PANE" || fail "the pane still plays after Play ($1)"
  PAUSED=$(pane_position "$PANE")
  stays 0.5 "$PAUSED" pane_position "$PANE" ||
    fail "position half a second after $1: $(pane_position "$PANE"), paused at $PAUSED"
}

# Whether the pane plays again from near the start.
replaying() {
  local frame
  frame=$(pane_position "$PANE")
  [ "$frame" -gt 0 ] && [ "$frame" -lt 60 ]
}

playbar() {
  new_app_dir playbar
  write_text_file "$APP_DIR/Zarbel.in" $'&La &la\n'
  open_with_video "$(make_avi 320x240 6)" || return
  local trackbar
  trackbar=$(child_window "$PANE" "$PLAYBAR_TRACKBAR")
  [ -n "$trackbar" ] || { fail "no trackbar in the playbar"; return; }
  local play=($(rect_centre "$(child_rect "$PANE" $PLAYBAR_PLAY)"))

  # The program never plays the video by itself (half a second is the measure).
  stays 0.5 0 pane_position "$PANE" || fail "position before any use of the playbar: $(pane_position "$PANE")"

  click_at "${play[@]}"
  local frame
  frame=$(wait_position_above "$PANE" 10 3)
  check_gt "$frame" 10 "position after Play from the stopped state"
  wait_until 3 above 5 trackbar_thumb "$trackbar"
  check_gt "$(trackbar_thumb "$trackbar")" 5 "trackbar thumb while playing (it follows the video)"

  # Play again pauses; a third time resumes from there, not from the start.
  click_at "${play[@]}"
  check_pause_holds "the pause"
  click_at "${play[@]}"
  frame=$(wait_position_above "$PANE" $((PAUSED + 5)) 3)
  check_gt "$frame" "$((PAUSED + 5))" "position after resuming"

  # Seek back with the trackbar while the video plays: it goes on playing
  # from near the start.
  local before
  before=$(wait_position_above "$PANE" 80 4)
  check_gt "$before" 80 "position before the seek back"
  local channel=($(drv rect "$trackbar" "$TBM_GETCHANNELRECT" 0))
  drag_thumb_to "$trackbar" "${channel[0]}"
  local back
  wait_until 3 below 40 pane_position "$PANE"
  back=$(pane_position "$PANE")
  [ "$back" -lt 40 ] || fail "position after dragging the thumb to the start: $back (it was $before)"
  frame=$(wait_position_above "$PANE" "$back" 3)
  check_gt "$frame" "$back" "position after the drag (the video plays on)"

  # Menu: "Retour au début".
  playbar_menu_item "$PANE" start || return
  frame=$(pane_position "$PANE")
  [ "$frame" -le 1 ] || fail "position after 'Retour au début': $frame"
  check_eq "$(pane_mode "$PANE")" "525" "mode after 'Retour au début' (stopped)"
  stays 0.3 "$frame" pane_position "$PANE" ||
    fail "position a moment after 'Retour au début': $(pane_position "$PANE"), expected $frame"
  [ "$(trackbar_thumb "$trackbar")" -le 1 ] || fail "thumb after 'Retour au début': $(trackbar_thumb "$trackbar")"

  # Drag to the end, then Play starts again from the beginning.
  drag_thumb_to "$trackbar" "${channel[2]}"
  local end
  wait_until 3 above 139 pane_position "$PANE"
  end=$(pane_position "$PANE")
  check_ge "$end" 140 "position after dragging the thumb to the end (6 s at 25 frames)"
  click_at "${play[@]}"
  wait_until 3 replaying
  frame=$(pane_position "$PANE")
  [ "$frame" -gt 0 ] && [ "$frame" -lt 60 ] || fail "position after Play at the end: $frame (expected a replay from the start)"

  drv close "$MAIN"
  wait_exit 10
  check_eq "$APP_EXIT" "0" "exit code"
}
scenario "playbar under Wine: Play, pause, resume, seek back, Menu 'Retour au début', replay from the end" playbar

# Picks an item of the Menu button's menu by where it lies: "start" (Retour
# au début, at the top), "normal" and "slow" (the two speeds, at the bottom).
playbar_menu_item() {  # PANE start|normal|slow
  click_at $(rect_centre "$(child_rect "$1" $PLAYBAR_MENU)")
  local menu
  menu=$(drv wait "#32768" - 3000) || { fail "the Menu button shows no menu"; return 1; }
  local box=($(drv find "#32768" - | cut -f5))
  case $2 in
    start) click_at $((box[0] + 30)) $((box[1] + 10)) ;;
    normal) click_at $((box[0] + 30)) $((box[3] - 30)) ;;
    slow) click_at $((box[0] + 30)) $((box[3] - 11)) ;;
  esac
  drv wait-gone "$menu" 3000 || { fail "the Menu button's menu stayed"; return 1; }
  wait_handled "$1"
}

# Slow motion from the Menu button: the video plays at half its rate, Play
# pauses it, and "Vitesse normale" brings the normal rate back.
slow_motion() {
  new_app_dir slow
  write_text_file "$APP_DIR/Zarbel.in" $'&La &la\n'
  open_with_video "$(make_avi 320x240 12)" || return
  local play=($(rect_centre "$(child_rect "$PANE" $PLAYBAR_PLAY)"))
  playbar_menu_item "$PANE" slow || return
  check_eq "$(pane_position "$PANE")" "0" "position after choosing slow motion (nothing plays yet)"

  click_at "${play[@]}"
  local start end
  start=$(pane_position "$PANE")
  sleep 2   # the measure of the rate
  end=$(pane_position "$PANE")
  local moved=$((end - start))
  # 2 s at half of 25 frames a second: about 25; at the normal rate, 50.
  [ "$moved" -ge 15 ] && [ "$moved" -le 38 ] || fail "frames in 2 s of slow motion: $moved (from $start to $end)"

  click_at "${play[@]}"
  check_pause_holds "pausing slow motion"

  playbar_menu_item "$PANE" normal || return
  click_at "${play[@]}"
  start=$(pane_position "$PANE")
  sleep 2   # the measure of the rate
  end=$(pane_position "$PANE")
  moved=$((end - start))
  [ "$moved" -ge 40 ] || fail "frames in 2 s after 'Vitesse normale': $moved (from $start to $end)"

  drv close "$MAIN"
  wait_exit 10
  check_eq "$APP_EXIT" "0" "exit code"
}
scenario "slow motion from the playbar's Menu: half the rate, pause, back to the normal rate" slow_motion
