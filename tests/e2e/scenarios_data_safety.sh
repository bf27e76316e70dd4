# Nothing the user does loses data: a close while a generation runs, names
# that land on another working file, devices, a full disk, lyrics saved in
# UTF-8 or UTF-16, and lyrics that an editor replaced.

# --- scenarios ------------------------------------------------------------

# The end check's "Attention !" has no owner, so the main window takes its
# menu and close box meanwhile: none of them may cut the generation short.
generation_runs_to_its_end() {
  new_app_dir to-the-end
  write_text_file "$APP_DIR/Zarbel.in" $'&un &deux\n'
  open_with_video "$(make_avi 320x240 20)" || return
  strip_geometry
  clicks 4
  check_click_log "$APP_DIR/Zarbel.frm" 4
  menu_generate || return
  wait_message_box 10000 || { fail "no end-check warning for 2 marks and 4 clicks"; return; }
  check_message "Attention !" "Le nombre d'esperluettes est different du nombre de clics." 0 "the end-check warning"
  local box=$MESSAGE_BOX

  # Menu commands do nothing meanwhile: no about box, no second generation.
  menu_about || return
  if wait_dialog 'About Zarbel 2.0' 500 >/dev/null; then fail "about box shown during the generation"; fi
  menu_generate || return
  # Close requests wait for the end: WM_CLOSE (as Alt+F4 and the system
  # menu send it), the close box, "&Quitter".
  drv close "$MAIN"
  click_point $(drv close-box "$MAIN")
  menu_quit || return
  if ! never_within 1 test -s "$APP_DIR/.exit"; then
    fail "the program ended during the generation (exit $(cat "$APP_DIR/.exit"))"
    return
  fi
  check_eq "$(main_window_visible "$MAIN")" "1" "main window shown after three close requests"
  check_click_log "$APP_DIR/Zarbel.frm" 4
  [ -e "$APP_DIR/Zarbel.out" ] && fail "the subtitle file is in place before the generation is over"

  MESSAGE_BOX=$box
  press_message_ok "the end-check warning" || return
  # A second generation would show its own warning now.
  answer_messages 700
  check_eq "${#MESSAGES[@]}" "0" "messages after the end check (${MESSAGES[*]:-})"
  wait_exit 10
  check_eq "$APP_EXIT" "0" "exit code once the generation is over"
  check_same_as_generator "$APP_DIR/Zarbel.out" "$APP_DIR/Zarbel.in" "$APP_DIR/Zarbel.frm" "subtitle file"
  check_click_log "$APP_DIR/Zarbel.frm" 4
  [ -e "$APP_DIR/Zarbel.out.tmp" ] && fail "the temporary subtitle file was left"
  check_eq "$(read_text_file "$APP_DIR/Zarbel.ini" 2>/dev/null | grep -c '^filename=')" "3" "names saved in Zarbel.ini"
}
scenario "close box, WM_CLOSE, '&Quitter' and menu commands under the unowned 'Attention !': ignored or kept for the end; exit 0, whole subtitle file" generation_runs_to_its_end

# Names that would put a working file on another one, given in the dialogs
# and at a generation: refused with a message, every file as it was.
names_on_another_file() {
  new_app_dir clash-names
  write_text_file "$APP_DIR/Zarbel.in" $'&Ka&ra|&o&ke\n'
  cp "$APP_DIR/Zarbel.in" "$E2E_WORK/clash-lyrics"
  cp "$(make_avi 320x240 20)" "$APP_DIR/film.avi"
  cp "$APP_DIR/film.avi" "$E2E_WORK/clash-film"
  ln -s Zarbel.frm "$APP_DIR/lien.frm"
  ln "$APP_DIR/Zarbel.in" "$APP_DIR/dur.txt"
  open_with_video "$APP_DIR/film.avi" || return
  strip_geometry
  click_once

  # The click log on the lyrics (another spelling, another case), on the video.
  name_click_log "$(winpath "$APP_DIR")\\.\\ZARBEL.IN" || return
  expect_message "Erreur !" "Ce fichier est déjà le fichier d'entrée." "$MAIN" "click log named after the lyrics"
  name_click_log "$(winpath "$APP_DIR/film.avi")" || return
  expect_message "Erreur !" "Ce fichier est la vidéo ouverte." "$MAIN" "click log named after the video"
  cmp -s "$APP_DIR/Zarbel.in" "$E2E_WORK/clash-lyrics" || fail "the lyrics changed: $(od -c "$APP_DIR/Zarbel.in" | head -3)"
  cmp -s "$APP_DIR/film.avi" "$E2E_WORK/clash-film" || fail "the video changed"
  click_once
  check_click_log "$APP_DIR/Zarbel.frm" 2

  # The subtitle file on the click log through a symbolic link, on the
  # lyrics through a hard link.
  name_subtitle_file "$(winpath "$APP_DIR/lien.frm")" || return
  expect_message "Erreur" "Ce fichier est déjà le fichier intermédiaire." "$MAIN" "subtitle file on a link to the click log"
  name_subtitle_file "$(winpath "$APP_DIR/dur.txt")" || return
  expect_message "Erreur" "Ce fichier est déjà le fichier d'entrée." "$MAIN" "subtitle file on a hard link to the lyrics"
  # The old names stand: the dialogs offer them, the clicks and "Génerer !" use them.
  menu_subtitle_name || return
  local dialog
  dialog=$(wait_dialog "Nom du fichier de sortie") || { fail "no subtitle dialog"; return; }
  check_eq "$(drv text "$dialog" "$IDC_FILE_NAME")" "$(winpath "$APP_DIR/Zarbel.out")" "subtitle name kept"
  drv press "$dialog" "$IDCANCEL"
  drv wait-gone "$dialog" 3000 || fail "Cancel did not close the dialog"
  clicks 2
  generate_quietly "$APP_DIR/Zarbel.out" "generation after the refused names" || return
  check_same_as_generator "$APP_DIR/Zarbel.out" "$APP_DIR/Zarbel.in" "$APP_DIR/Zarbel.frm" "subtitle file"
  cmp -s "$APP_DIR/Zarbel.in" "$E2E_WORK/clash-lyrics" || fail "the lyrics changed"

  # "Générer à partir de..." the subtitle file itself: refused at the generation.
  cp "$APP_DIR/Zarbel.out" "$E2E_WORK/clash-out"
  menu_generate_from || return
  local chooser
  chooser=$(wait_open_dialog 5000) || { fail "no chooser after 'Générer à partir de...'"; return; }
  pick_file "$chooser" "$APP_DIR/Zarbel.out"
  expect_message "Erreur" "Impossible d'écrire le fichier de sortie !" "$MAIN" "generation from the subtitle file into itself"
  answer_messages 600
  check_eq "${#MESSAGES[@]}" "0" "further messages (${MESSAGES[*]:-})"
  cmp -s "$APP_DIR/Zarbel.out" "$E2E_WORK/clash-out" || fail "the subtitle file changed: $(od -c "$APP_DIR/Zarbel.out" | head -3)"
  [ -e "$APP_DIR/Zarbel.out.tmp" ] && fail "a temporary subtitle file was made"
  close_normally
  local ini
  ini=$(read_text_file "$APP_DIR/Zarbel.ini")
  printf '%s\n' "$ini" | grep -A1 -xF '[frames]' | grep -qxF "filename=$(winpath "$APP_DIR/Zarbel.frm")" ||
    fail "[frames] changed: $(printf '%s' "$ini" | tr '\n' '|')"
  printf '%s\n' "$ini" | grep -A1 -xF '[output]' | grep -qxF "filename=$(winpath "$APP_DIR/Zarbel.out")" ||
    fail "[output] changed: $(printf '%s' "$ini" | tr '\n' '|')"
}
scenario "click log or subtitle file named after the lyrics, the log or the video (case, ./, links), or generated into its own log: refused, files kept" names_on_another_file

# Zarbel.ini naming one file twice: told at once, exit 1, nothing emptied.
ini_names_on_another_file() {
  new_app_dir clash-ini
  write_text_file "$APP_DIR/Zarbel.in" $'&Ka&ra\n'
  printf '1 2\r\n' >"$APP_DIR/Zarbel.frm"
  cp "$APP_DIR/Zarbel.in" "$E2E_WORK/ini-lyrics"
  ln -s Zarbel.frm "$APP_DIR/lien.out"
  local ini_text=(
    $'[frames]\r\nfilename=zarbel.in\r\n'
    $'[output]\r\nfilename=lien.out\r\n'
  )
  local texts=(
    "Zarbel.ini donne un même fichier comme fichier d'entrée et comme fichier intermédiaire."
    "Zarbel.ini donne un même fichier comme fichier intermédiaire et comme fichier de sortie."
  )
  local i
  for i in 0 1; do
    printf '%s' "${ini_text[$i]}" >"$APP_DIR/Zarbel.ini"
    cp "$APP_DIR/Zarbel.ini" "$E2E_WORK/ini-before"
    start_app
    expect_message "Erreur !" "${texts[$i]}" 0 "start-up with Zarbel.ini case $((i + 1))"
    wait_exit 10
    check_eq "$APP_EXIT" "1" "exit code for Zarbel.ini case $((i + 1))"
    cmp -s "$APP_DIR/Zarbel.in" "$E2E_WORK/ini-lyrics" || fail "the lyrics changed (case $((i + 1)))"
    check_eq "$(cat "$APP_DIR/Zarbel.frm")" $'1 2\r' "click log kept (case $((i + 1)))"
    cmp -s "$APP_DIR/Zarbel.ini" "$E2E_WORK/ini-before" || fail "Zarbel.ini changed (case $((i + 1)))"
  done
}
scenario "Zarbel.ini names the lyrics as the click log, a link to the log as the subtitle file: message, exit 1, nothing emptied" ini_names_on_another_file

# COM1 and its kin tie the program up; NUL takes what it is given.
devices_as_working_files() {
  new_app_dir devices
  write_text_file "$APP_DIR/Zarbel.in" $'&un &deux &trois &quatre\n'
  printf '[frames]\r\nfilename=COM1\r\n' >"$APP_DIR/Zarbel.ini"
  start_app
  expect_message "Erreur !" "Impossible d'écrire le fichier intermédiaire" 0 "start-up with the click log on COM1"
  wait_exit 10
  check_eq "$APP_EXIT" "1" "exit code with the click log on COM1"

  rm -f "$APP_DIR/Zarbel.ini"
  open_with_video "$(make_avi 320x240 20)" || return
  strip_geometry
  clicks 2
  name_click_log "COM1" || return
  expect_message "Erreur !" "Impossible d'écrire le fichier intermédiaire" "$MAIN" "click log named COM1"
  name_subtitle_file "lpt1.txt" || return
  expect_message "Erreur" "Impossible d'écrire le fichier de sortie !" "$MAIN" "subtitle file named lpt1.txt"
  clicks 2
  check_click_log "$APP_DIR/Zarbel.frm" 4
  # NUL stays allowed: the generation writes there and says nothing.
  name_subtitle_file "NUL" || return
  wait_message_box 1000 && fail "a message for the subtitle file NUL: $MESSAGE_TEXT"
  menu_generate || return
  answer_messages 3000
  check_eq "${#MESSAGES[@]}" "0" "messages for a generation into NUL (${MESSAGES[*]:-})"
  [ -e "$APP_DIR/Zarbel.out" ] && fail "the old subtitle name was written"
  check_eq "$(ls "$APP_DIR" | grep -ic '^nul')" "0" "files named NUL made"
  close_normally
  read_text_file "$APP_DIR/Zarbel.ini" | grep -A1 -xF '[output]' | grep -qxF "filename=NUL" ||
    fail "[output] is not NUL: $(read_text_file "$APP_DIR/Zarbel.ini" | tr '\n' '|')"
}
scenario "COM1 as the click log (Zarbel.ini, dialog), LPT1 as the subtitle file: the usual messages, no hang; NUL allowed" devices_as_working_files

# The subtitle file on a small disk that fills up: the old file stays whole.
full_disk_steps() {  # DISK
  local disk=$1
  write_text_file "$APP_DIR/Zarbel.in" $'&un &deux &trois\n&quatre\n'
  printf '[output]\r\nfilename=%s\r\n' "$(winpath "$disk/Zarbel.out")" >"$APP_DIR/Zarbel.ini"
  open_with_video "$(make_avi 320x240 20)" || return
  # Played, so that the second round of clicks gives other frames.
  click_play
  strip_geometry
  clicks 4
  generate_quietly "$disk/Zarbel.out" "generation with room on the disk" || return
  check_same_as_generator "$disk/Zarbel.out" "$APP_DIR/Zarbel.in" "$APP_DIR/Zarbel.frm" "first subtitle file"
  cp "$disk/Zarbel.out" "$E2E_WORK/full-old"

  dd if=/dev/zero of="$disk/filler" bs=1k 2>/dev/null
  check_eq "$(df --output=avail "$disk" | tail -n1 | tr -d ' ')" "0" "room left on the small disk"
  menu_restart || return
  clicks 4
  menu_generate || return
  expect_message "Erreur" "Impossible d'écrire le fichier de sortie !" "$MAIN" "generation on a full disk"
  answer_messages 600
  check_eq "${#MESSAGES[@]}" "0" "further messages on a full disk (${MESSAGES[*]:-})"
  cmp -s "$disk/Zarbel.out" "$E2E_WORK/full-old" ||
    fail "the previous subtitle file changed ($(stat -c %s "$disk/Zarbel.out") bytes, was $(stat -c %s "$E2E_WORK/full-old"))"
  [ -e "$disk/Zarbel.out.tmp" ] && fail "the temporary subtitle file was left on the full disk"

  # zarbel-gen there: exit 1, the old file kept.
  cp "$APP_DIR/Zarbel.in" "$E2E_WORK/full-lyrics"
  cp "$APP_DIR/Zarbel.frm" "$E2E_WORK/full-clicks"
  "$ZARBEL_GEN" "$E2E_WORK/full-lyrics" "$E2E_WORK/full-clicks" "$disk/Zarbel.out" 2>"$E2E_WORK/full-err"
  check_eq "$?" "1" "zarbel-gen's exit code on a full disk"
  grep -q "Impossible d'écrire le fichier de sortie !" "$E2E_WORK/full-err" || fail "zarbel-gen said: $(cat "$E2E_WORK/full-err")"
  cmp -s "$disk/Zarbel.out" "$E2E_WORK/full-old" || fail "zarbel-gen changed the previous subtitle file"

  # Room again: the next "Génerer !" puts the new file in place.
  rm -f "$disk/filler"
  generate_quietly "$disk/Zarbel.out" "generation once there is room again" || return
  check_same_as_generator "$disk/Zarbel.out" "$APP_DIR/Zarbel.in" "$APP_DIR/Zarbel.frm" "subtitle file once there is room"
  cmp -s "$disk/Zarbel.out" "$E2E_WORK/full-old" && fail "the new clicks did not reach the subtitle file"
  close_normally
}

full_disk_generation() {
  new_app_dir full-disk
  local disk="$E2E_WORK/small-disk"
  mkdir -p "$disk"
  mount -t tmpfs -o size=128k tmpfs "$disk" || { fail "cannot mount a small tmpfs (root is needed)"; return; }
  # Unmounted however the scenario ends (run.sh's own finish runs after).
  trap "stop_app; umount -l '$disk' 2>/dev/null; finish" EXIT
  full_disk_steps "$disk"
  stop_app
  umount "$disk" || { fail "the small disk stayed busy"; umount -l "$disk"; }
  trap finish EXIT
}
scenario "'Génerer !' on a full disk (small tmpfs): message over the main window, previous file kept, zarbel-gen exit 1; room again, new file" full_disk_generation

# Lyrics saved by today's editors: shown and written in cp1252, '?' for what
# cp1252 cannot hold.
unicode_lyrics() {
  new_app_dir unicode
  local text=$'&Frè&re &Jac&ques\n&Œu&vre &Ω\n'
  printf '%s' "${text//Ω/?}" | sed 's/$/\r/' | iconv -f UTF-8 -t CP1252 >"$APP_DIR/Zarbel.in"
  cp "$APP_DIR/Zarbel.in" "$APP_DIR/ref.txt"
  printf '%s' "$text" | sed 's/$/\r/' >"$APP_DIR/utf8.txt"
  { printf '\xEF\xBB\xBF'; cat "$APP_DIR/utf8.txt"; } >"$APP_DIR/utf8-bom.txt"
  { printf '\xFF\xFE'; iconv -f UTF-8 -t UTF-16LE "$APP_DIR/utf8.txt"; } >"$APP_DIR/utf16le.txt"
  { printf '\xFE\xFF'; iconv -f UTF-8 -t UTF-16BE "$APP_DIR/utf8.txt"; } >"$APP_DIR/utf16be.txt"
  open_with_video "$(make_avi 320x240 20)" || return
  strip_geometry
  local reference
  reference=$(strip_picture cp1252)
  clicks 7
  generate_quietly "$APP_DIR/Zarbel.out" "cp1252 lyrics" || return
  read_text_file "$APP_DIR/Zarbel.out" | grep -q '}Œuvre ?$' || fail "no 'Œuvre ?' entry: $(read_text_file "$APP_DIR/Zarbel.out" | head -2 | tr '\n' '|')"

  local form chooser
  for form in utf8 utf8-bom utf16le utf16be; do
    menu_lyrics_file || return
    chooser=$(wait_open_dialog 5000) || { fail "no lyrics chooser for $form"; return; }
    pick_file "$chooser" "$APP_DIR/$form.txt"
    drv wait-gone "$chooser" 3000 || fail "the lyrics chooser stayed ($form)"
    menu_restart || return
    wait_until 3 strip_shows "$reference" "$form" ||
      fail "strip pixels apart from the cp1252 lyrics' ($form): $(pixels_apart "$reference" "$(strip_picture "$form")")"
    clicks 7
    generate_quietly "$APP_DIR/Zarbel.out" "$form lyrics" || return
    check_same_as_generator "$APP_DIR/Zarbel.out" "$APP_DIR/ref.txt" "$APP_DIR/Zarbel.frm" "frame file from $form lyrics"
    check_same_as_generator "$APP_DIR/Zarbel.out" "$APP_DIR/$form.txt" "$APP_DIR/Zarbel.frm" "zarbel-gen on the $form file itself"
  done
  close_normally
}
scenario "lyrics in UTF-8, UTF-8 with BOM, UTF-16 LE and BE: the strip and the frame file of the cp1252 text, '?' for Ω" unicode_lyrics

# An editor that saves through a new file and renames it over the lyrics:
# "&Recommencer" takes the new text.
restart_after_replace() {
  new_app_dir replaced
  write_text_file "$APP_DIR/Zarbel.in" $'&Pre&mier\n'
  open_with_video "$(make_avi 320x240 20)" || return
  strip_geometry
  local before after
  before=$(strip_picture before)
  click_once
  write_text_file "$APP_DIR/Zarbel.in.new" $'&Tout &au&tre &texte\n'
  mv -f "$APP_DIR/Zarbel.in.new" "$APP_DIR/Zarbel.in"
  menu_restart || return
  wait_until 3 emptied "$APP_DIR/Zarbel.frm"
  check_eq "$(stat -c %s "$APP_DIR/Zarbel.frm")" "0" "click log size after '&Recommencer'"
  after=$(strip_settled after-replace)
  check_gt "$(pixels_apart "$before" "$after")" 0 "strip pixels changed by '&Recommencer' after the replace"
  clicks 4
  generate_quietly "$APP_DIR/Zarbel.out" "4 clicks on the new lyrics' 4 marks" || return
  check_same_as_generator "$APP_DIR/Zarbel.out" "$APP_DIR/Zarbel.in" "$APP_DIR/Zarbel.frm" "subtitle file of the new lyrics"
  # The same file again: rewound as before.
  menu_restart || return
  wait_until 3 strip_shows "$after" restarted-again ||
    fail "strip pixels apart after a second '&Recommencer': $(pixels_apart "$after" "$(strip_picture restarted-again)")"
  close_normally
}
scenario "lyrics replaced by an editor (new file renamed over), then '&Recommencer': the new text, its marks and its subtitle file" restart_after_replace
