# The timing keys while a menu is open, a take-back after a release that went
# elsewhere, and the held syllable on a strip narrower than its segment.

# --- helpers for these scenarios ------------------------------------------

# Drops "Fichier" down with a real click on its title; prints the drop-down.
drop_file_menu() {
  local g=($(client_geometry "$MAIN")) popup try
  for try in 1 2 3; do
    click_point $((g[2] + $(menu_title_offset Fichier))) $((g[3] - 10))
    popup=$(drv wait '#32768' - 1500) && break
  done
  printf '%s' "$popup"
}

menu_open() { drv wait '#32768' - 100 >/dev/null; }
menu_closed() { ! menu_open; }

# --- scenarios ------------------------------------------------------------

# Space tapped with "&Recommencer" highlighted, and space held while the
# menu drops down: the menu chooses nothing and every record stays whole.
keys_in_menus() {
  new_app_dir keys-menus
  write_text_file "$APP_DIR/Zarbel.in" $'&un &deux &trois &quatre &cinq\n'
  open_with_video "$(make_avi 320x240 30)" || return
  play_with_button || return
  strip_geometry
  clicks 1
  wait_until 3 has_lines "$APP_DIR/Zarbel.frm" 1 || fail "the first click was not logged"

  [ -n "$(drop_file_menu)" ] || { fail "'Fichier' did not drop down"; return; }
  # The first item, "&Recommencer", highlighted as the pointer resting on it would.
  xdotool key Down
  tap_space
  tap_space
  xdotool key BackSpace
  wait_handled "$MAIN"
  check_eq "$(menu_open && echo open || echo closed)" "open" "the drop-down after space and Backspace in it"
  xdotool key Escape Escape
  wait_until 3 menu_closed || fail "the drop-down did not close on Escape"
  wait_handled "$MAIN"
  check_click_log "$APP_DIR/Zarbel.frm" 1
  check_eq "$(strip_red_when none after-menu)" "0" "red on the strip after the menu"

  # Space held while the menu drops down, let go in it: that click ends there.
  xdotool keydown space
  wait_until 3 has_lines "$APP_DIR/Zarbel.frm" 1
  [ -n "$(drop_file_menu)" ] || { xdotool keyup space; fail "'Fichier' did not drop down"; return; }
  xdotool keyup space
  wait_until 3 has_lines "$APP_DIR/Zarbel.frm" 2 || fail "the release in the menu did not end its click"
  xdotool key Escape Escape
  wait_until 3 menu_closed || fail "the drop-down did not close on Escape"
  tap_space
  wait_until 3 has_lines "$APP_DIR/Zarbel.frm" 3 || fail "the space tap after the menu was not logged"
  check_click_log "$APP_DIR/Zarbel.frm" 3
  check_frames_rise "$APP_DIR/Zarbel.frm"

  close_normally
}
scenario "space and Backspace in an open menu choose nothing; space held as the menu drops leaves whole records" keys_in_menus

# A press on the strip let go over the picture, then Backspace: that press
# alone is taken back, the good click before it stays.
take_back_after_release_elsewhere() {
  new_app_dir keys-release-elsewhere
  write_text_file "$APP_DIR/Zarbel.in" $'&un &deux &trois &quatre\n'
  open_with_video "$(make_avi 320x240 30)" || return
  play_with_button || return
  strip_geometry
  clicks 2
  wait_until 3 has_lines "$APP_DIR/Zarbel.frm" 2 || fail "the two clicks were not logged"
  local good
  good=$(read_text_file "$APP_DIR/Zarbel.frm")
  local picture
  picture=$(to_screen "$PANE" 100 60)
  xdotool mousemove "$CLICK_X" "$CLICK_Y" sleep 0.05 mousedown 1 sleep 0.12 mousemove $picture sleep 0.12 mouseup 1
  wait_until 3 grep -qE $'\r\n[0-9]+ $' "$APP_DIR/Zarbel.frm" || fail "the press was not logged"
  xdotool key BackSpace
  wait_handled "$MAIN"
  check_eq "$(read_text_file "$APP_DIR/Zarbel.frm")" "$good" "the click log after Backspace"
  check_eq "$(strip_red_when none after-take-back)" "0" "red on the strip after the take-back"
  # The next click times the same syllable: three whole records.
  clicks 1
  wait_until 3 has_lines "$APP_DIR/Zarbel.frm" 3 || fail "the click after the take-back was not logged"
  check_click_log "$APP_DIR/Zarbel.frm" 3
  close_normally
}
scenario "a press let go over the picture, then Backspace: only that press goes" take_back_after_release_elsewhere

# A segment far wider than a small video's window: each syllable, held,
# shows red inside the window.
held_syllable_on_a_narrow_strip() {
  new_app_dir keys-narrow-strip
  local line="" i
  for i in $(seq 20); do line+="&la$i "; done
  write_text_file "$APP_DIR/Zarbel.in" "$line"$'\n'
  open_with_video "$(make_avi 160x120 30)" || return
  play_with_button || return
  strip_geometry
  local area=($STRIP_AREA) red
  for i in $(seq 20); do
    xdotool mousemove "$CLICK_X" "$CLICK_Y" sleep 0.05 mousedown 1
    red=$(strip_red_when red "held-la$i")
    xdotool mouseup 1
    wait_until 3 has_lines "$APP_DIR/Zarbel.frm" "$i" || fail "click $i was not logged"
    set -- $red
    if [ "$1" = 0 ]; then
      fail "no red on the strip while 'la$i' is held"
    else
      check_ge "$2" "${area[0]}" "left end of the red of 'la$i'"
      check_ge $((area[0] + area[2])) "$3" "the window's right edge against the red of 'la$i'"
    fi
  done
  check_click_log "$APP_DIR/Zarbel.frm" 20
  close_normally
}
scenario "on a window narrower than its segment, every held syllable shows red inside the window" held_syllable_on_a_narrow_strip
