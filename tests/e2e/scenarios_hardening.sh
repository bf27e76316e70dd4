# Faults a user can meet: the program killed in the middle of a session, and
# configuration files that are not what they should be.

# --- helpers for these scenarios ------------------------------------------

# N real clicks on the main window, below the video.
click_times() {  # N
  local i
  mouse_to "$CLICK_X" "$CLICK_Y"
  for i in $(seq "$1"); do
    mouse_down
    sleep 0.1
    mouse_up
    sleep 0.1
  done
}

# Whether the file ends with a press not yet released: a number and a space.
ends_with_press() {  # PATH
  [ "$(tail -c 1 "$1" 2>/dev/null)" = " " ]
}

# --- scenarios ------------------------------------------------------------

crash_after_clicks() {
  new_app_dir crash
  write_text_file "$APP_DIR/Zarbel.in" $'&un &deux &trois\n&quatre &cinq\n'
  open_with_video "$(make_avi 320x240 20)" || return
  strip_geometry
  click_times 4
  wait_until 3 has_lines "$APP_DIR/Zarbel.frm" 4
  crash_app
  check_ne "$APP_EXIT" "0" "exit code of the killed program"
  check_click_log "$APP_DIR/Zarbel.frm" 4
}
scenario "killed after 4 clicks: the click log on disk holds the 4 lines" crash_after_clicks

crash_while_held() {
  new_app_dir crash-held
  write_text_file "$APP_DIR/Zarbel.in" $'&un &deux &trois\n'
  open_with_video "$(make_avi 320x240 20)" || return
  strip_geometry
  click_times 2
  mouse_down
  wait_until 3 ends_with_press "$APP_DIR/Zarbel.frm"
  crash_app
  mouse_up
  local log
  log=$(od -An -c "$APP_DIR/Zarbel.frm" | tr -s ' \n' ' ')
  local lines partial
  lines=$(grep -c $'\r$' "$APP_DIR/Zarbel.frm" || true)
  partial=$(tail -c 20 "$APP_DIR/Zarbel.frm" | tr -d '\r' | tail -n1)
  check_eq "$lines" "2" "complete lines after a kill while the button was held ($log)"
  if ! [[ "$partial" =~ ^-?[0-9]+\ $ ]]; then
    fail "the held press is not the last thing in the log: '$partial' ($log)"
  fi
}
scenario "killed while the button is held: 2 lines and the press" crash_while_held

# Configuration files that are damaged or odd, read with the real profile
# functions: each start gives a defined set of names, and never a crash.
hostile_configuration() {
  new_app_dir config
  local probe
  probe="$APP_DIR/probe.exe"
  cp "$(dirname "$ZARBEL_EXE")/zarbel-config-probe.exe" "$probe"
  local dir
  dir=$(winpath "$APP_DIR")
  local defaults="$dir\\Zarbel.in|$dir\\Zarbel.frm|$dir\\Zarbel.out"

  # Each case: a name, the file's bytes (printf format, "-" for a folder in
  # its place), and the names expected (lyrics|click log|subtitle).
  local cases=(
    "empty file"            ""                                                     "$defaults"
    "NUL inside the key"    '[input]\r\nfile\0name=a.txt\r\n[output]\r\nfilename=o.sub\r\n'  "$dir\\Zarbel.in|$dir\\Zarbel.frm|o.sub"
    "NUL inside the value"  '[output]\r\nfilename=o\0ut.sub\r\n'                    "$dir\\Zarbel.in|$dir\\Zarbel.frm|o"
    "0x1A first"            '\x1a[input]\r\nfilename=z.txt\r\n'                      "z.txt|$dir\\Zarbel.frm|$dir\\Zarbel.out"
    "CR only"               '[input]\rfilename=cr.txt\r[frames]\rfilename=cr.frm\r'  "cr.txt|cr.frm|$dir\\Zarbel.out"
    "a folder in its place" "-"                                                    "$defaults"
  )
  local i name bytes expected got
  for ((i = 0; i < ${#cases[@]}; i += 3)); do
    name=${cases[i]} bytes=${cases[i+1]} expected=${cases[i+2]}
    rm -rf "$APP_DIR/Zarbel.ini"
    if [ "$bytes" = "-" ]; then mkdir "$APP_DIR/Zarbel.ini"; else printf "$bytes" >"$APP_DIR/Zarbel.ini"; fi
    got=$(cd "$APP_DIR" && wine "$probe" 2>/dev/null | tr -d '\r' | paste -sd'|')
    check_eq "$got" "PATHS 0|$expected" "names read from a configuration file: $name"
  done

  # Binary noise: no crash, and every name fits its 256-byte field.
  rm -rf "$APP_DIR/Zarbel.ini"
  head -c 4096 /dev/urandom >"$APP_DIR/Zarbel.ini"
  got=$(cd "$APP_DIR" && wine "$probe" 2>/dev/null | tr -d '\r')
  check_eq "$(printf '%s\n' "$got" | head -n1)" "PATHS 0" "start-up with a binary configuration file"
  printf '%s\n' "$got" | awk 'length($0) > 255 { bad = 1 } END { exit bad }' ||
    fail "a name longer than 255 bytes from a binary configuration file"

  # A value of 300 bytes is not used cut: the lyrics file's default, and a
  # message that names it.
  rm -rf "$APP_DIR/Zarbel.ini"
  printf '[input]\r\nfilename=%s\r\n' "$(printf 'n%.0s' $(seq 300))" >"$APP_DIR/Zarbel.ini"
  (cd "$APP_DIR" && wine "$probe" 2>/dev/null | tr -d '\r' | sed -n 2p >"$APP_DIR/.probe-out") &
  local probe_run=$!
  if wait_message_box 10000; then
    check_eq "$(drv_utf8 wide-text "$MESSAGE_BOX" "$MESSAGE_BOX_TEXT")" \
      "Un nom de Zarbel.ini ne peut pas être utilisé tel quel ; le fichier par défaut est pris à sa place : $dir\\Zarbel.in" \
      "message for a 300-byte configured name"
    press_message_ok "the message for a 300-byte configured name"
  else
    fail "no message for a 300-byte configured name"
  fi
  wait "$probe_run"
  check_eq "$(cat "$APP_DIR/.probe-out")" "$dir\\Zarbel.in" "lyrics name for a 300-byte configured name"

  # A configuration file that cannot be written: nothing reported, the end
  # is normal, and the names of the run are simply not kept.
  rm -rf "$APP_DIR/Zarbel.ini"
  mkdir "$APP_DIR/Zarbel.ini"
  (cd "$APP_DIR" && wine "$probe" save l.txt c.frm s.sub >/dev/null 2>&1)
  check_eq "$?" "0" "exit code when the configuration file cannot be written"
  rmdir "$APP_DIR/Zarbel.ini"
  (cd "$APP_DIR" && wine "$probe" save l.txt c.frm s.sub >/dev/null 2>&1)
  got=$(cd "$APP_DIR" && wine "$probe" 2>/dev/null | tr -d '\r' | paste -sd'|')
  check_eq "$got" "PATHS 0|l.txt|c.frm|s.sub" "names saved and read back"
}
scenario "damaged configuration files give defined names, never a crash" hostile_configuration
