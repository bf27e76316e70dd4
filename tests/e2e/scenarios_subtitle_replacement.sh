# The new subtitle file is written beside the old one and put in its place:
# a subtitle file the user made read-only stays as it is, and a temporary
# name that is already another working file is never written.

read_only_subtitle_file() {
  new_app_dir read-only-out
  write_text_file "$APP_DIR/Zarbel.in" $'&un &deux\n'
  printf 'old\r\n' >"$APP_DIR/Zarbel.out"
  cp "$APP_DIR/Zarbel.out" "$E2E_WORK/read-only-old"
  # Wine shows a file without write permission as read-only.
  chmod 444 "$APP_DIR/Zarbel.out"
  open_with_video "$(make_avi 320x240 20)" || return
  strip_geometry
  clicks 2
  menu_generate || return
  expect_message "Erreur" "Impossible d'écrire le fichier de sortie !" "$MAIN" "generation over a read-only subtitle file"
  answer_messages 600
  check_eq "${#MESSAGES[@]}" "0" "further messages (${MESSAGES[*]:-})"
  cmp -s "$APP_DIR/Zarbel.out" "$E2E_WORK/read-only-old" ||
    fail "the read-only subtitle file changed: $(od -c "$APP_DIR/Zarbel.out" | head -3)"
  check_eq "$(stat -c %a "$APP_DIR/Zarbel.out")" "444" "mode of the read-only subtitle file"
  [ -e "$APP_DIR/Zarbel.out.tmp" ] && fail "the temporary subtitle file was left"

  # Writable again: the next "Génerer !" replaces it.
  chmod 644 "$APP_DIR/Zarbel.out"
  generate_quietly "$APP_DIR/Zarbel.out" "generation once the file is writable" || return
  check_same_as_generator "$APP_DIR/Zarbel.out" "$APP_DIR/Zarbel.in" "$APP_DIR/Zarbel.frm" "subtitle file"

  # The click log on the subtitle file's first temporary name: the log
  # records and is never emptied; the new version goes through the next free
  # name.
  name_click_log "$(winpath "$APP_DIR/Zarbel.out.tmp")" || return
  wait_message_box 1000 && fail "a message for the click log Zarbel.out.tmp: $MESSAGE_TEXT"
  clicks 2
  generate_quietly "$APP_DIR/Zarbel.out" "generation whose first temporary name is the click log" || return
  check_same_as_generator "$APP_DIR/Zarbel.out" "$APP_DIR/Zarbel.in" "$APP_DIR/Zarbel.out.tmp" "subtitle file"
  check_click_log "$APP_DIR/Zarbel.out.tmp" 2
  [ -e "$APP_DIR/Zarbel.out.tm1" ] && fail "the temporary subtitle file was left"
  close_normally
  check_click_log "$APP_DIR/Zarbel.out.tmp" 2
}
scenario "a read-only Zarbel.out: 'Génerer !' says it cannot write and keeps it; the click log on its temporary name is never emptied" read_only_subtitle_file
