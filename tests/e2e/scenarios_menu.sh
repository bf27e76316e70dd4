# The menu commands, the file-name dialog, the about box and its hidden screen.

# --- helpers for these scenarios ------------------------------------------

# Types the Windows form of a Unix path in the file-name dialog, then Enter.
type_new_name() {  # DIALOG PATH
  type_in_name_dialog "$1" "$(winpath "$2")" "the file-name dialog"
}

# The pixels in which the icon control's picture differs (by more than 10%)
# from the icon file's 32x32 256-colour image laid on the dialog's own
# background.  The sunken frame takes a pixel on each side and the system
# draws the image into what is left, so the image is scaled to that first.
shown_icon_mismatch() {  # SCREENSHOT LEFT TOP RIGHT BOTTOM
  local w=$(($4 - $2 - 2)) h=$(($5 - $3 - 2)) background
  convert "$1" -crop "${w}x${h}+$(($2 + 1))+$(($3 + 1))" +repage "$E2E_WORK/shown-icon.png"
  background=$(convert "$1" -format "%[pixel:p{$(($2 + 1)),$(($3 + 1))}]" info:)
  convert "$ROOT/resources/zarbel.ico[1]" -background "$background" -flatten \
    -filter box -resize "${w}x${h}!" "$E2E_WORK/icon-image.png"
  compare -metric AE -fuzz 10% "$E2E_WORK/shown-icon.png" "$E2E_WORK/icon-image.png" null: 2>&1 | cut -d' ' -f1
}

# --- scenarios ------------------------------------------------------------

# A song clicked through while the video plays, then "Génerer !"; "&Quitter".
generate_after_clicking() {
  new_app_dir generate
  write_text_file "$APP_DIR/Zarbel.in" $'&Ka&ra|&o&ke\n&Chan&té\n'
  open_with_video "$(make_avi 320x240 20)" || return
  click_point $(rect_centre "$(child_rect "$PANE" "$PLAYBAR_PLAY")")
  strip_geometry
  local i
  for i in 1 2 3 4 5 6; do click_once; done
  check_click_log "$APP_DIR/Zarbel.frm" 6
  check_gt "$(read_text_file "$APP_DIR/Zarbel.frm" | tail -n1 | cut -d' ' -f2)" 0 "last release frame (the video plays)"

  generate_quietly "$APP_DIR/Zarbel.out" "a log that fits the lyrics" || return
  check_same_as_generator "$APP_DIR/Zarbel.out" "$APP_DIR/Zarbel.in" "$APP_DIR/Zarbel.frm" "subtitle file"
  # Two line entries, then one per syllable.
  check_eq "$(read_text_file "$APP_DIR/Zarbel.out" | grep -c '^{')" "8" "entries in the subtitle file"

  # A 300-character name: the field takes it all, and the name is refused
  # rather than cut, over the main window once the dialog is gone.
  local long="Z:\\$(printf 'n%.0s' $(seq 297))" dialog attempt
  menu_subtitle_name || return
  dialog=$(wait_dialog "Nom du fichier de sortie") || { fail "no dialog 'Nom du fichier de sortie'"; return; }
  click_point $(rect_centre "$(child_rect "$dialog" "$IDC_FILE_NAME")")
  for attempt in 1 2 3; do
    xdotool key End shift+Home
    xdotool type --delay 4 "$long"
    [ "$(drv text "$dialog" "$IDC_FILE_NAME")" = "$long" ] && break
  done
  check_eq "$(drv text "$dialog" "$IDC_FILE_NAME" | wc -c)" "301" "characters in the field, line end included"
  xdotool key Return
  drv wait-gone "$dialog" 3000 || fail "the file-name dialog stayed after Enter"
  if wait_message_box 3000; then
    check_eq "$MESSAGE_TEXT" "Ce chemin est trop long (255 caractères au plus) : il n'est pas pris." "message for a 300-character name"
    check_eq "$(drv owner "$MESSAGE_BOX")" "$MAIN" "owner of the message for a 300-character name"
    press_message_ok "the message for a 300-character name"
  else
    fail "no message for a 300-character name"
  fi

  menu_quit || return
  wait_exit 10
  check_eq "$APP_EXIT" "0" "exit code after '&Quitter'"
  check_click_log "$APP_DIR/Zarbel.frm" 6
  check_eq "$(read_text_file "$APP_DIR/Zarbel.ini" | grep -c '^filename=')" "3" "names in Zarbel.ini after '&Quitter'"
  check_eq "$(read_text_file "$APP_DIR/Zarbel.ini" | grep -A1 -xF '[output]' | tail -n1)" "filename=$(winpath "$APP_DIR")\\Zarbel.out" "the subtitle name kept after a 300-character one"
}
scenario "click a song through, 'Génerer !': the file zarbel-gen writes; a long name refused; '&Quitter' exits 0" generate_after_clicking

# "Générer à partir de..." with a hand-written log; the clicks that follow
# are lost; "&Recommencer" empties the log and shows the first segment.
generate_from_chosen_log() {
  new_app_dir from-log
  write_text_file "$APP_DIR/Zarbel.in" $'&Un &deux|&trois\n&Quatre &cinq\n'
  printf '10 20\r\n30 40\r\n55 61\r\n80 90\r\n100 130\r\n' >"$APP_DIR/main.frm"
  cp "$APP_DIR/main.frm" "$APP_DIR/main.frm.orig"
  open_with_video "$(make_avi 320x240 20)" || return
  strip_geometry
  local first
  first=$(strip_picture first-segment)
  click_once
  click_once
  check_click_log "$APP_DIR/Zarbel.frm" 2
  cp "$APP_DIR/Zarbel.frm" "$E2E_WORK/recorded.frm"

  menu_generate_from || return
  local chooser
  chooser=$(wait_open_dialog 5000) || { fail "no chooser after 'Générer à partir de...'"; return; }
  check_eq "$(drv text "$chooser" "$CHOOSER_FILE_TYPE")" "Tout fichier (*.*)" "the chooser's file type"
  pick_file "$chooser" "$APP_DIR/main.frm"
  wait_for_file "$APP_DIR/Zarbel.out" 10 || { fail "no subtitle file from the chosen log"; return; }
  answer_messages 500
  check_eq "${#MESSAGES[@]}" "0" "messages for a chosen log that fits (${MESSAGES[*]:-})"
  check_same_as_generator "$APP_DIR/Zarbel.out" "$APP_DIR/Zarbel.in" "$APP_DIR/main.frm" "subtitle file from the chosen log"
  cmp -s "$APP_DIR/Zarbel.frm" "$E2E_WORK/recorded.frm" || fail "the click log changed when another log was chosen"

  # Nothing records now: neither the chosen file nor the click-log file grow.
  click_once
  cmp -s "$APP_DIR/main.frm" "$APP_DIR/main.frm.orig" || fail "a click changed the chosen log"
  cmp -s "$APP_DIR/Zarbel.frm" "$E2E_WORK/recorded.frm" || fail "a click after the choice reached the click log"
  # A further "Génerer !" reads the chosen file again.
  rm -f "$APP_DIR/Zarbel.out"
  menu_generate || return
  wait_for_file "$APP_DIR/Zarbel.out" 10 || { fail "no subtitle file from the second generation"; return; }
  check_same_as_generator "$APP_DIR/Zarbel.out" "$APP_DIR/Zarbel.in" "$APP_DIR/main.frm" "second generation"

  local later
  later=$(strip_picture third-syllable)
  check_gt "$(pixels_apart "$first" "$later")" 0 "pixels changed on the strip after three clicks"
  menu_restart || return
  wait_until 3 test ! -s "$APP_DIR/Zarbel.frm" && wait_handled "$MAIN"
  check_eq "$(stat -c %s "$APP_DIR/Zarbel.frm")" "0" "click log size after '&Recommencer'"
  check_eq "$(pixels_apart "$first" "$(strip_picture restarted)")" "0" "pixels apart from the first segment after '&Recommencer'"
  click_once
  check_click_log "$APP_DIR/Zarbel.frm" 1
  cmp -s "$APP_DIR/main.frm" "$APP_DIR/main.frm.orig" || fail "'&Recommencer' changed the chosen log"

  click_point $(drv close-box "$MAIN")
  wait_exit 10
  check_eq "$APP_EXIT" "0" "exit code after the close box"
}
scenario "'Générer à partir de...' a hand-written log; clicks after it add nothing; '&Recommencer' starts over" generate_from_chosen_log

# Fewer clicks than marks: the warnings, owned by the main window, and the
# subtitle file all the same.  More clicks than marks: the end check's
# warning, which has no owner, so the main window takes clicks meanwhile;
# they must neither be recorded nor move the strip.
mismatched_clicks() {
  new_app_dir mismatch
  write_text_file "$APP_DIR/Zarbel.in" $'&Pa&ro&les\n&sans &fin\n'
  open_with_video "$(make_avi 320x240 20)" || return
  strip_geometry
  click_once
  click_once
  menu_generate || return
  wait_message_box 10000 || { fail "no warning for 5 marks and 2 clicks"; return; }
  check_eq "$MESSAGE_CAPTION" "Attention !" "warning caption"
  check_eq "$MESSAGE_TEXT" "Le nombre d'esperluettes est different du nombre de clics." "warning text"
  press_message_ok "the warning"
  answer_messages 700
  # One per lyrics line from the one where the clicks ran out: both lines.
  check_eq "$(( ${#MESSAGES[@]} + 1 ))" "2" "warnings for 2 clicks on 5 marks"
  check_eq "${MESSAGES[*]:-}" "Attention !: Le nombre d'esperluettes est different du nombre de clics." "the further warning"
  wait_for_file "$APP_DIR/Zarbel.out" 10 || { fail "no subtitle file after the warnings"; return; }
  check_same_as_generator "$APP_DIR/Zarbel.out" "$APP_DIR/Zarbel.in" "$APP_DIR/Zarbel.frm" "subtitle file with a short log"

  menu_restart || return
  local i
  for i in 1 2 3 4 5 6 7; do click_once; done
  check_click_log "$APP_DIR/Zarbel.frm" 7
  rm -f "$APP_DIR/Zarbel.out"
  menu_generate || return
  wait_message_box 10000 || { fail "no warning for 5 marks and 7 clicks"; return; }
  check_eq "$MESSAGE_CAPTION: $MESSAGE_TEXT" "Attention !: Le nombre d'esperluettes est different du nombre de clics." "end-check warning"
  local before
  before=$(strip_picture under-end-check)
  click_once
  check_click_log "$APP_DIR/Zarbel.frm" 7
  check_eq "$(pixels_apart "$before" "$(strip_picture clicked-under-end-check)")" "0" "strip pixels moved by a click during the generation"
  press_message_ok "the end-check warning"
  answer_messages 700
  check_eq "${#MESSAGES[@]}" "0" "further warnings after the end check (${MESSAGES[*]:-})"
  wait_for_file "$APP_DIR/Zarbel.out" 10 || { fail "no subtitle file after the end check"; return; }
  check_same_as_generator "$APP_DIR/Zarbel.out" "$APP_DIR/Zarbel.in" "$APP_DIR/Zarbel.frm" "subtitle file with a long log"
  # Once the generation is over, clicks record again.
  click_once
  check_click_log "$APP_DIR/Zarbel.frm" 8
  drv close "$MAIN"
  wait_exit 10
  check_eq "$APP_EXIT" "0" "exit code"
}
scenario "clicks and marks that differ: 'Attention !', clicks under the end check ignored, a subtitle file all the same" mismatched_clicks

# New names for the three working files, kept in Zarbel.ini and read back.
new_file_names() {
  new_app_dir names
  write_text_file "$APP_DIR/Zarbel.in" $'&Pre&mier|&cou&plet\n'
  write_text_file "$APP_DIR/refrain.txt" $'&Re&frain &tout &neuf\n'
  open_with_video "$(make_avi 320x240 20)" || return
  strip_geometry
  local dialog

  # Subtitle file: Cancel changes nothing, even after typing; OK takes the name.
  menu_subtitle_name || return
  dialog=$(wait_dialog "Nom du fichier de sortie") || { fail "no dialog 'Nom du fichier de sortie'"; return; }
  check_eq "$(drv text "$dialog" "$IDC_FILE_NAME")" "$(winpath "$APP_DIR/Zarbel.out")" "name offered for the subtitle file"
  click_point $(rect_centre "$(child_rect "$dialog" "$IDC_FILE_NAME")")
  xdotool type --delay 8 "ignored"
  click_point $(rect_centre "$(child_rect "$dialog" "$IDCANCEL")")
  drv wait-gone "$dialog" 3000 || fail "Cancel did not close the dialog"
  menu_subtitle_name || return
  dialog=$(wait_dialog "Nom du fichier de sortie") || { fail "no dialog after Cancel"; return; }
  check_eq "$(drv text "$dialog" "$IDC_FILE_NAME")" "$(winpath "$APP_DIR/Zarbel.out")" "name offered after Cancel"
  type_new_name "$dialog" "$APP_DIR/sortie.sub"
  check_eq "$(ls "$APP_DIR" | grep -c 'sortie.sub')" "0" "files made by naming the subtitle file"

  click_once
  click_once
  menu_generate || return
  answer_messages 500   # 2 clicks for 4 marks
  wait_for_file "$APP_DIR/sortie.sub" 10 || fail "'Génerer !' did not write the new subtitle name"
  [ -e "$APP_DIR/Zarbel.out" ] && fail "'Génerer !' wrote the old subtitle name too"

  # Click log: the old file keeps its lines, the next clicks go to the new one.
  menu_click_log_name || return
  dialog=$(wait_dialog "Nom du fichier intermediaire") || { fail "no dialog 'Nom du fichier intermediaire'"; return; }
  check_eq "$(drv text "$dialog" "$IDC_FILE_NAME")" "$(winpath "$APP_DIR/Zarbel.frm")" "name offered for the click log"
  type_new_name "$dialog" "$APP_DIR/clics.frm"
  check_click_log "$APP_DIR/Zarbel.frm" 2
  check_eq "$(stat -c %s "$APP_DIR/clics.frm" 2>/dev/null)" "0" "size of the new click log"
  click_once
  check_click_log "$APP_DIR/clics.frm" 1
  check_click_log "$APP_DIR/Zarbel.frm" 2
  # OK with the name as it stands keeps what was recorded.
  menu_click_log_name || return
  dialog=$(wait_dialog "Nom du fichier intermediaire") || { fail "no click-log dialog the second time"; return; }
  check_eq "$(drv text "$dialog" "$IDC_FILE_NAME")" "$(winpath "$APP_DIR/clics.frm")" "name offered the second time"
  click_point $(rect_centre "$(child_rect "$dialog" "$IDOK")")
  drv wait-gone "$dialog" 3000 || fail "OK did not close the dialog"
  check_click_log "$APP_DIR/clics.frm" 1

  # Lyrics file: the strip stays; after "&Recommencer" the new file shows.
  local before
  before=$(strip_picture before-lyrics-file)
  menu_lyrics_file || return
  local chooser
  chooser=$(wait_open_dialog 5000) || { fail "no chooser after 'Fichier d'&entrée'"; return; }
  pick_file "$chooser" "$APP_DIR/refrain.txt"
  drv wait-gone "$chooser" 3000 || fail "the lyrics chooser stayed"
  wait_handled "$MAIN"
  check_eq "$(pixels_apart "$before" "$(strip_picture after-lyrics-file)")" "0" "strip pixels moved by 'Fichier d'&entrée'"
  menu_restart || return
  wait_until 3 test ! -s "$APP_DIR/clics.frm" && wait_handled "$MAIN"
  local restarted
  restarted=$(strip_picture new-lyrics-restarted)
  check_gt "$(pixels_apart "$before" "$restarted")" 0 "strip pixels changed by '&Recommencer' on the new lyrics"
  check_eq "$(stat -c %s "$APP_DIR/clics.frm")" "0" "new click log after '&Recommencer'"

  click_point $(drv close-box "$MAIN")
  wait_exit 10
  check_eq "$APP_EXIT" "0" "exit code after the close box"
  local ini
  ini=$(read_text_file "$APP_DIR/Zarbel.ini")
  printf '%s\n' "$ini" | grep -A1 -xF '[input]' | grep -qxF "filename=$(winpath "$APP_DIR/refrain.txt")" ||
    fail "[input] does not name refrain.txt: $(printf '%s' "$ini" | tr '\n' '|')"
  printf '%s\n' "$ini" | grep -A1 -xF '[frames]' | grep -qxF "filename=$(winpath "$APP_DIR/clics.frm")" ||
    fail "[frames] does not name clics.frm: $(printf '%s' "$ini" | tr '\n' '|')"
  printf '%s\n' "$ini" | grep -A1 -xF '[output]' | grep -qxF "filename=$(winpath "$APP_DIR/sortie.sub")" ||
    fail "[output] does not name sortie.sub: $(printf '%s' "$ini" | tr '\n' '|')"

  # The next start reads the three names back: the new lyrics' first segment
  # shows at once, and the dialogs offer the new names.
  printf '1 2\r\n' >"$APP_DIR/clics.frm"
  open_with_video "$(make_avi 320x240 20)" || return
  strip_geometry
  check_eq "$(pixels_apart "$restarted" "$(strip_picture next-start)")" "0" "strip pixels apart from refrain.txt's first segment at the next start"
  check_eq "$(stat -c %s "$APP_DIR/clics.frm")" "0" "clics.frm emptied at start-up"
  menu_subtitle_name || return
  dialog=$(wait_dialog "Nom du fichier de sortie") || { fail "no subtitle dialog at the next start"; return; }
  check_eq "$(drv text "$dialog" "$IDC_FILE_NAME")" "$(winpath "$APP_DIR/sortie.sub")" "subtitle name at the next start"
  drv press "$dialog" "$IDCANCEL"
  drv wait-gone "$dialog" 3000 || fail "Cancel did not close the dialog"
  menu_click_log_name || return
  dialog=$(wait_dialog "Nom du fichier intermediaire") || { fail "no click-log dialog at the next start"; return; }
  check_eq "$(drv text "$dialog" "$IDC_FILE_NAME")" "$(winpath "$APP_DIR/clics.frm")" "click-log name at the next start"
  drv press "$dialog" "$IDCANCEL"
  drv wait-gone "$dialog" 3000 || fail "Cancel did not close the dialog"
  click_once
  check_click_log "$APP_DIR/clics.frm" 1
  menu_quit || return
  wait_exit 10
  check_eq "$APP_EXIT" "0" "exit code of the second run"
}
scenario "new names for the subtitle file, the click log and the lyrics: used, saved, read back" new_file_names

# The about box: its texts and icon, the hidden screen behind a double-click
# in the 47..76 pixel square, OK.
about_box() {
  new_app_dir about
  write_text_file "$APP_DIR/Zarbel.in" $'&Ka&ra\n'
  open_with_video "$(make_avi 320x240 4)" || return
  menu_about || return
  local about
  about=$(wait_dialog "About Zarbel 2.0") || { fail "no about box"; return; }
  # Template order is the windows' order; the icon control's text is the
  # resource number, not a text, so only its class is compared.
  local controls
  controls=$(drv children "$about" | awk -F'\t' '{ print $2 "/" $3 "/" (NR == 5 ? "" : $4) }' | tr '\n' '|')
  check_eq "$controls" "Button/1/OK|Static/-1/Kestralon Quemora !|Static/-1/Zarbel 2.0|Static/-1/par Gravimoth|Static/-1/|" "the about box's controls"
  # Read from the top: name, author, motto, icon, OK.
  local order
  order=$(drv children "$about" | awk -F'\t' '{ split($5, r, " "); print r[2], NR }' | sort -n | cut -d' ' -f2 | tr '\n' ' ')
  check_eq "$order" "3 4 2 5 1 " "the about box's controls from top to bottom, by template order"

  # The icon control shows the 32x32 256-colour image of the icon file.
  local picture icon_rect
  picture=$(shot about-box)
  icon_rect=($(drv children "$about" | awk -F'\t' 'NR == 5 { print $5 }'))
  if [ "${#icon_rect[@]}" -eq 4 ]; then
    # A few pixels of scaling error at most; another picture, or none, is
    # hundreds of pixels away.
    local apart
    apart=$(shown_icon_mismatch "$picture" "${icon_rect[@]}")
    [ "$apart" -le 20 ] 2>/dev/null ||
      fail "the icon shown is $apart pixels away from the icon file's 32x32 256-colour image"
  else
    fail "no icon control in the about box"
  fi

  # Double-clicks just outside the square open nothing; on its corners they do.
  local point
  for point in "46 47" "77 76" "47 77"; do
    set -- $point
    double_click_client "$about" "$1" "$2"
    # Longer than the double-click time: the next double-click pairs alone.
    never_within 0.6 above 0 dialog_shown 'Ecran super caché de la mort' ||
      fail "hidden screen after a double-click at ($1,$2)"
  done
  local hidden
  for point in "47 47" "76 76"; do
    set -- $point
    double_click_client "$about" "$1" "$2"
    hidden=$(wait_dialog 'Ecran super caché de la mort' 3000) || { fail "no hidden screen after a double-click at ($1,$2)"; continue; }
    check_eq "$(drv text "$hidden" $((IDC_STATIC_TEXT & 0xFFFF)))" "Gravimoth Wins !" "the hidden screen's text"
    # Closed once with OK, once with its close box.
    if [ "$1" = 47 ]; then
      click_point $(rect_centre "$(child_rect "$hidden" "$IDOK")")
    else
      click_point $(drv close-box "$hidden")
    fi
    drv wait-gone "$hidden" 3000 || fail "the hidden screen stayed open"
    check_eq "$(dialog_shown 'About Zarbel 2.0')" "1" "about box after the hidden screen closed"
  done
  shot about-after-hidden >/dev/null

  click_point $(rect_centre "$(child_rect "$about" "$IDOK")")
  drv wait-gone "$about" 3000 || fail "OK did not close the about box"
  check_eq "$(find_main_window)" "$MAIN" "main window after the about box"

  # The system menu's Close ends the program as "&Quitter" does.
  rm -f "$APP_DIR/Zarbel.ini"
  local caption_icon=($(to_screen "$MAIN" 6 -29))
  check_eq "$(drv send "$MAIN" 0x84 0 $(( (caption_icon[1] << 16) | caption_icon[0] )))" "3" "hit test at the caption's icon (HTSYSMENU)"
  click_point "${caption_icon[@]}"
  drv wait '#32768' - 3000 >/dev/null || { fail "the system menu did not drop down"; return; }
  xdotool key c
  wait_exit 10
  check_eq "$APP_EXIT" "0" "exit code after the system menu's Close"
  check_eq "$(read_text_file "$APP_DIR/Zarbel.ini" 2>/dev/null | grep -c '^filename=')" "3" "names in Zarbel.ini after the system menu's Close"
}
scenario "about box: texts, icon, OK; a double-click in its 47..76 square opens the hidden screen; system menu Close" about_box

# A click log that cannot be (re)opened is told at once, over the main
# window: a new name that fails keeps the old name and the old log; a
# "&Recommencer" that fails leaves no log but still restarts the lyrics.
click_log_cannot_open() {
  new_app_dir log-fails
  write_text_file "$APP_DIR/Zarbel.in" $'&Un &deux|&trois\n'
  open_with_video "$(make_avi 320x240 20)" || return
  strip_geometry
  local first dialog
  first=$(strip_picture first-segment)
  click_once
  check_click_log "$APP_DIR/Zarbel.frm" 1

  menu_click_log_name || return
  dialog=$(wait_dialog "Nom du fichier intermediaire") || { fail "no click-log dialog"; return; }
  type_new_name "$dialog" "$APP_DIR/absent/clics.frm"
  wait_message_box 5000 || { fail "no message for a click-log name that cannot be opened"; return; }
  check_eq "$MESSAGE_TEXT" "Impossible d'écrire le fichier intermédiaire" "message text"
  check_eq "$MESSAGE_CAPTION" "Erreur !" "message caption"
  shot log-name-refused >/dev/null
  # Owned by the main window, so a click meanwhile does not reach it.
  click_once
  check_click_log "$APP_DIR/Zarbel.frm" 1
  press_message_ok "the message"
  click_once
  check_click_log "$APP_DIR/Zarbel.frm" 2
  menu_click_log_name || return
  dialog=$(wait_dialog "Nom du fichier intermediaire") || { fail "no click-log dialog the second time"; return; }
  check_eq "$(drv text "$dialog" "$IDC_FILE_NAME")" "$(winpath "$APP_DIR/Zarbel.frm")" "name kept after the failure"

  # A log in a folder that then goes away: "&Recommencer" cannot reopen it.
  mkdir -p "$APP_DIR/sub"
  type_new_name "$dialog" "$APP_DIR/sub/clics.frm"
  click_once
  check_click_log "$APP_DIR/sub/clics.frm" 1
  rm -rf "$APP_DIR/sub"
  menu_restart || return
  wait_message_box 5000 || { fail "no message when '&Recommencer' cannot reopen the log"; return; }
  check_eq "$MESSAGE_TEXT" "Impossible d'écrire le fichier intermédiaire" "message text after '&Recommencer'"
  check_eq "$MESSAGE_CAPTION" "Erreur !" "message caption after '&Recommencer'"
  press_message_ok "the message"
  wait_handled "$MAIN"
  check_eq "$(pixels_apart "$first" "$(strip_picture restarted-without-log)")" "0" "strip pixels apart from the first segment"
  click_once
  [ -e "$APP_DIR/sub" ] && fail "a click without a log made its folder"
  check_click_log "$APP_DIR/Zarbel.frm" 2

  click_point $(drv close-box "$MAIN")
  wait_exit 10
  check_eq "$APP_EXIT" "0" "exit code"
  read_text_file "$APP_DIR/Zarbel.ini" | grep -A1 -xF '[frames]' | grep -qxF "filename=$(winpath "$APP_DIR/sub/clics.frm")" ||
    fail "[frames] does not keep the name that could not be reopened: $(read_text_file "$APP_DIR/Zarbel.ini" | tr '\n' '|')"
}
scenario "click log that cannot be opened: told at once, old name and log kept, '&Recommencer' restarts all the same" click_log_cannot_open
