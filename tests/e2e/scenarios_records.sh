# The click log's records against a hostile world: a disk that fills while
# the user clicks and then frees up, another program that empties the log,
# a log saved from a spreadsheet with tabs.

# --- helpers for these scenarios ------------------------------------------

# Lyrics of one syllable a line, every line another word: the strip shows
# something else after every click, so a cursor that did not move shows.
one_word_lines() {  # COUNT
  local i
  for i in $(seq "$1"); do printf '&mot%d\n' "$i"; done
}

# Fills the file system that holds the folder to its last byte.
fill_disk() {  # FOLDER
  dd if=/dev/zero of="$1/filler" bs=4096 2>/dev/null
  dd if=/dev/zero of="$1/filler-tail" bs=1 2>/dev/null
  return 0
}

# Every line of the log a regular record "press release", and the log ends
# with a line end; nothing else (no NUL byte, no blank line).
check_regular_log() {  # PATH WHAT
  local bad
  bad=$(tr -d '\r' <"$1" | grep -cvE '^-?[0-9]+ -?[0-9]+$' || true)
  check_eq "$bad" "0" "$2: lines that are not 'press release'"
  if [ -s "$1" ]; then
    check_eq "$(tail -c 2 "$1" | od -An -tx1 | tr -d ' \n')" "0d0a" "$2: the last line end"
  fi
  check_eq "$(tr -cd '\0' <"$1" | wc -c)" "0" "$2: NUL bytes"
}

# --- scenarios ------------------------------------------------------------

# The click log on a small disk of its own, mounted for this scenario and
# unmounted after it, whatever happens in between.
disk_fills_while_clicking() {
  new_app_dir disk-full
  local disk="$E2E_WORK/small-disk"
  mkdir -p "$disk"
  if ! mount -t tmpfs -o size=256k tmpfs "$disk"; then
    fail "a small tmpfs could not be mounted (the suite runs as root for this one)"
    return
  fi
  disk_fills_then_frees "$disk"
  # The program holds the log open on that disk until it ends.
  if [ -n "$APP_PID" ] && [ ! -s "$APP_DIR/.exit" ]; then drv close "$MAIN" >/dev/null; wait_exit 10 || stop_app; fi
  umount "$disk" || umount -l "$disk" || fail "the small tmpfs could not be unmounted"
}

disk_fills_then_frees() {  # DISK
  local disk=$1 log="$1/Zarbel.frm"
  write_text_file "$APP_DIR/Zarbel.ini" "[frames]"$'\n'"filename=$(winpath "$log")"$'\n'
  one_word_lines 700 >"$E2E_WORK/words.txt"
  write_text_file "$APP_DIR/Zarbel.in" "$(cat "$E2E_WORK/words.txt")"$'\n'
  open_with_video "$(make_avi 320x240 60)" || return
  play_with_button || return
  strip_geometry
  [ -f "$log" ] || { fail "no click log on the small disk"; return; }

  # A first record takes the log's first page; then the disk fills up.
  click_once
  click_once
  fill_disk "$disk"
  check_eq "$(df --output=avail -B1 "$disk" | tail -n1 | tr -d ' ')" "0" "bytes free on the small disk"

  # Clicks go on into the page the log holds (the disk's space is counted in
  # pages), quickly, to near its end.
  local size room taps records
  for _ in 1 2 3 4; do
    size=$(stat -c %s "$log")
    room=$((4096 - 40 - size))
    taps=$((room / 10))
    [ "$taps" -ge 1 ] || break
    records=$(records_in "$log")
    xdotool mousemove "$CLICK_X" "$CLICK_Y" click --repeat "$taps" --delay 20 1
    # Every click on the record, or the log's size read again after 5 s.
    wait_until 5 has_lines "$log" $((records + taps))
  done
  check_regular_log "$log" "the log before the disk refuses"
  note "log at $(stat -c %s "$log") bytes before the clicks one by one"

  # One by one until the disk refuses a record.
  local before refused=0 i
  for i in $(seq 30); do
    before=$(strip_picture "before-$i")
    cp "$log" "$E2E_WORK/before.frm"
    click_once
    if wait_message_box 600; then refused=1; break; fi
  done
  [ "$refused" = 1 ] || { fail "no message after 30 clicks on a full disk (log $(stat -c %s "$log") bytes)"; return; }
  check_eq "$MESSAGE_CAPTION: $MESSAGE_TEXT" "Erreur !: Impossible d'écrire le fichier intermédiaire" "the message for a refused record"
  local kept
  kept=$(stat -c %s "$E2E_WORK/before.frm")
  note "refused at $kept bytes; the record would have crossed 4096: $(( kept > 4096 - 20 ))"
  press_message_ok "the refused-record message" || return
  cmp -s "$log" "$E2E_WORK/before.frm" ||
    fail "the refused record left a trace: log $(stat -c %s "$log") bytes, $(tail -c 20 "$log" | od -An -c | tr -s ' \n' ' ')"
  check_regular_log "$log" "the log after the refusal"
  check_eq "$(pixels_apart "$before" "$(strip_picture after-refusal)")" "0" "strip pixels moved by the refused click (the cursor must stay on its syllable)"

  # Still full: the clicks are refused without a word, and the log stays.
  click_once
  click_once
  if wait_message_box 700; then
    fail "a second message while the disk stays full: $MESSAGE_TEXT"
    press_message_ok "the second message"
  fi
  cmp -s "$log" "$E2E_WORK/before.frm" || fail "clicks on the full disk changed the log"
  check_eq "$(pixels_apart "$before" "$(strip_picture still-full)")" "0" "strip pixels moved by clicks the full disk refused"

  # Room again: the next records go in whole, each on its own line.
  rm -f "$disk/filler" "$disk/filler-tail"
  local lines
  lines=$(records_in "$E2E_WORK/before.frm")
  click_once
  click_once
  click_once
  wait_until 3 has_lines "$log" $((lines + 3))
  check_eq "$(records_in "$log")" "$((lines + 3))" "records after three clicks with room again"
  cmp -s <(head -c "$kept" "$log") "$E2E_WORK/before.frm" || fail "the records before the refusal changed"
  check_regular_log "$log" "the log once the disk has room"
  check_frames_rise "$log"
  check_gt "$(pixels_apart "$before" "$(strip_settled room-again)")" 0 "pixels changed on the strip once clicks record again"
  answer_messages 300
  check_eq "${#MESSAGES[@]}" "0" "messages once the disk has room (${MESSAGES[*]:-})"

  drv close "$MAIN"
  wait_exit 10
  check_eq "$APP_EXIT" "0" "exit code"
  check_regular_log "$log" "the log after the program ended"
}
scenario "the disk fills while clicking, then frees up: the refused record leaves no trace, one message, later records whole on their own lines" disk_fills_while_clicking

# Another program empties the click log while the program runs: the next
# records start the file again, with no hole of NUL bytes before them.
log_emptied_meanwhile() {
  new_app_dir log-emptied
  write_text_file "$APP_DIR/Zarbel.in" $'&un &deux &trois &quatre &cinq &six\n'
  open_with_video "$(make_avi 320x240 30)" || return
  play_with_button || return
  strip_geometry
  tap_space
  tap_space
  click_once
  check_click_log "$APP_DIR/Zarbel.frm" 3
  : >"$APP_DIR/Zarbel.frm"
  tap_space
  click_once
  check_click_log "$APP_DIR/Zarbel.frm" 2
  check_regular_log "$APP_DIR/Zarbel.frm" "the log emptied by another program, then clicked"
  # Another program adds a line: the next record comes after it.
  printf '1 2\r\n' >>"$APP_DIR/Zarbel.frm"
  tap_space
  check_click_log "$APP_DIR/Zarbel.frm" 4
  check_eq "$(sed -n 3p "$APP_DIR/Zarbel.frm" | tr -d '\r')" "1 2" "the line the other program added"
  # Taking back works on the file as it is now.
  xdotool key BackSpace
  check_click_log "$APP_DIR/Zarbel.frm" 3
  check_regular_log "$APP_DIR/Zarbel.frm" "after Backspace"
  drv close "$MAIN"
  wait_exit 10
  check_eq "$APP_EXIT" "0" "exit code"
}
scenario "another program empties the click log while clicking: no hole of NUL bytes, later records from the file's start" log_emptied_meanwhile

# A click log saved from a spreadsheet: tabs, or several blanks, between
# press and release.  "Générer à partir de..." reads each release as the
# record's last number: the same subtitle file as from single spaces.
tab_separated_log() {
  new_app_dir tab-log
  write_text_file "$APP_DIR/Zarbel.in" $'&Un &deux|&trois\n&Quatre &cinq\n'
  printf '10\t20\r\n30\t40\r\n55   61\r\n80\t\t90\r\n100 \t130\t\r\n' >"$APP_DIR/sheet.frm"
  printf '10 20\r\n30 40\r\n55 61\r\n80 90\r\n100 130\r\n' >"$E2E_WORK/spaces.frm"
  open_with_video "$(make_avi 320x240 20)" || return
  strip_geometry
  menu_generate_from || return
  local chooser
  chooser=$(wait_open_dialog 5000) || { fail "no chooser after 'Générer à partir de...'"; return; }
  pick_file "$chooser" "$APP_DIR/sheet.frm"
  wait_for_file "$APP_DIR/Zarbel.out" 10 || { fail "no subtitle file from the tab-separated log"; return; }
  answer_messages 500
  check_eq "${#MESSAGES[@]}" "0" "messages for a tab-separated log that fits (${MESSAGES[*]:-})"
  check_same_as_generator "$APP_DIR/Zarbel.out" "$APP_DIR/Zarbel.in" "$APP_DIR/sheet.frm" "subtitle file from the tab-separated log"
  check_same_as_generator "$APP_DIR/Zarbel.out" "$APP_DIR/Zarbel.in" "$E2E_WORK/spaces.frm" "subtitle file against the same log with single spaces"
  check_eq "$(read_text_file "$APP_DIR/Zarbel.out" | grep 'ý' | grep -o '^{[0-9]*}{[0-9]*}' | tr '\n' ' ')" \
    "{10}{20} {30}{40} {55}{61} {80}{90} {100}{130} " "the syllable entries' spans"
  drv close "$MAIN"
  wait_exit 10
  check_eq "$APP_EXIT" "0" "exit code"
}
scenario "a click log with tabs fed to 'Générer à partir de...': each release is the record's last number, as with spaces" tab_separated_log
