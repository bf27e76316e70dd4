# The program under other code pages than the Western one (Cyrillic 1251,
# Japanese 932): the same strip, texts, click log and frame file; names
# with accents or with characters outside cp1252 are the right files or are
# refused with a message, never other files.

# --- helpers for these scenarios ------------------------------------------

# A menu command, as the menu sends it: the menu bar's pixels depend on the
# locale's fonts, the command does not.
command_main() {  # IDM_NAME
  drv command "$MAIN" "${!1}"
}

# Picks the video in the chooser of a program already started and waits for
# the main window; sets MAIN and PANE.
pick_video() {  # VIDEO
  local dialog
  dialog=$(wait_open_dialog 20000) || { fail "the video chooser never came"; return 1; }
  pick_file "$dialog" "$1"
  wait_main_and_pane
}

# Starts the program under a locale, picks the video and waits for the main
# window; sets MAIN and PANE.
open_in_locale() {  # LOCALE VIDEO
  UNDER_LOCALE=$1 start_app
  pick_video "$2"
}

# Moves the video to a frame (MCI_SEEK) and waits until the pane is there.
# A seek the pane has not taken within its wait is asked for again, as a
# user drags the thumb again: in one whole-suite run a seek never arrived.
seek_to() {  # FRAME
  local try i
  for try in 1 2 3; do
    drv send "$PANE" "$MCI_SEEK" 0 "$1" >/dev/null
    for i in $(seq 40); do
      [ "$(pane_position "$PANE")" = "$1" ] && return 0
      sleep 0.05
    done
  done
  fail "the video did not go to frame $1"
}

# One syllable pressed at one frame and released at another, with real
# button presses; with a path, the strip with the held syllable in red is
# kept there.
click_at_frames() {  # PRESS RELEASE [PNG]
  local records
  records=$(records_in "$APP_DIR/Zarbel.frm")
  seek_to "$1"
  xdotool mousemove "$CLICK_X" "$CLICK_Y" sleep 0.05 mousedown 1
  if [ -n "${3:-}" ]; then
    strip_red_when red held >/dev/null
    cp "$(strip_picture held)" "$3"
  fi
  seek_to "$2"
  xdotool mouseup 1
  # The release must be on the record before the video moves again.
  wait_until 3 has_lines "$APP_DIR/Zarbel.frm" $((records + 1))
}

# Answers every message box that comes, read as wide characters; sets
# WIDE_MESSAGES to their "caption: text" lines.
answer_wide_messages() {  # FIRST_WAIT_MS
  WIDE_MESSAGES=()
  local wait=$1
  while wait_message_box "$wait"; do
    WIDE_MESSAGES+=("$(drv_utf8 wide-text "$MESSAGE_BOX"): $(drv_utf8 wide-text "$MESSAGE_BOX" "$MESSAGE_BOX_TEXT")")
    press_message_ok "a message box" || return
    wait=700
  done
}

# Waits for one message box and checks its wide-character caption and text.
check_wide_message() {  # CAPTION TEXT WHAT
  if ! wait_message_box 15000; then
    fail "no message: $3"
    return 1
  fi
  check_eq "$(drv_utf8 wide-text "$MESSAGE_BOX"): $(drv_utf8 wide-text "$MESSAGE_BOX" "$MESSAGE_BOX_TEXT")" "$1: $2" "$3"
  press_message_ok "$3"
}

# A segment as the strip would draw it with the wide-character functions in
# this locale's font, drawn by the driver, trimmed to its ink.
reference_text_picture() {  # LOCALE SEGMENT PNG
  UNDER_LOCALE=$1 drv show-text "$2" 15000 &
  local shower=$! window png crop last="" end
  window=$(drv wait ZarbelDriverText - 10000) || fail "the driver's text never showed"
  # Shown, then drawn (a new process's first font takes its time): the
  # screenshot once the ink is there and holds still.
  end=$(( $(clock_us) + 10000000 ))
  while :; do
    png=$(shot "reference-$1")
    crop="${png%.png}-text.png"
    convert "$png" -crop 320x40+600+600 +repage "$crop"
    if [ "$(dark_pixels "$crop" 0 0 320 40)" -gt 0 ]; then
      [ -n "$last" ] && [ "$(pixels_apart "$last" "$crop")" = 0 ] && break
      last=$crop
    fi
    [ "$(clock_us)" -lt "$end" ] || { fail "the driver's text was never drawn whole"; break; }
  done
  convert "$crop" -colorspace gray -trim +repage "$3"
  [ -z "$window" ] || drv close "$window"
  wait "$shower"
}

# A picture trimmed to its ink, in grey.
trimmed() {  # PNG OUT
  convert "$1" -colorspace gray -trim +repage "$2"
}

# Pixels apart of two ink pictures of the same text, over the rows both
# show, at the best of a few vertical offsets: the strip's top rows lie
# under the playbar and its bottom rows may be cut by the client area's
# edge.  A text of another width is another text.
ink_apart() {  # PNG PNG
  local wa ha wb hb dy top_a top_b rows n best=""
  read -r wa ha < <(identify -format '%w %h\n' "$1")
  read -r wb hb < <(identify -format '%w %h\n' "$2")
  if [ "$wa" != "$wb" ]; then echo "widths $wa and $wb"; return; fi
  for dy in -3 -2 -1 0 1 2 3; do
    top_a=$(( dy > 0 ? dy : 0 )) top_b=$(( dy < 0 ? -dy : 0 ))
    rows=$(( ha - top_a < hb - top_b ? ha - top_a : hb - top_b ))
    [ "$rows" -ge $(( (ha < hb ? ha : hb) - 3 )) ] || continue
    convert "$1" -crop "${wa}x${rows}+0+${top_a}" +repage "$E2E_WORK/ink-a.png"
    convert "$2" -crop "${wa}x${rows}+0+${top_b}" +repage "$E2E_WORK/ink-b.png"
    n=$(pixels_apart "$E2E_WORK/ink-a.png" "$E2E_WORK/ink-b.png")
    if [ -z "$best" ] || [ "$n" -lt "$best" ] 2>/dev/null; then best=$n; fi
  done
  echo "$best"
}

# A UTF-16 configuration file with a byte-order mark, as an editor saves
# one "in Unicode": it can hold characters that cp1252 cannot.
write_unicode_ini() {  # PATH TEXT
  { printf '\xff\xfe'; printf '%s' "$2" | sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16LE; } >"$1"
}

LOCALE_LYRICS=$'&Frè&re &Jac&ques,|&dor&mez-&vous ?\n&Son&nez les &ma&ti&nes\n'
# A program folder with accents: cp1252 holds them, code pages 1251 and 932 do not.
LOCALE_FOLDER="à la française"
MISMATCH="Attention !: Le nombre d'esperluettes est different du nombre de clics."

# One whole session under a locale, from the same folder, lyrics and clicks
# each time; what it shows and writes lands in $E2E_WORK/locale/TAG.
locale_session() {  # LOCALE TAG CODE_PAGE
  local out="$E2E_WORK/locale/$2"
  rm -rf "$out"
  mkdir -p "$out"
  if ! locale_generated "$1"; then
    fail "the locale $1 is not generated here (scripts/install-deps.sh makes it)"
    return 1
  fi
  check_eq "$(UNDER_LOCALE=$1 drv code-page)" "$3" "the code page Wine gives a program under $1"
  new_app_dir "$LOCALE_FOLDER"
  write_text_file "$APP_DIR/Zarbel.in" "$LOCALE_LYRICS"
  open_in_locale "$1" "$(make_avi 320x240 20)" || return
  check_eq "$(drv_utf8 wide-text "$MAIN")" "Zarbel 2.0" "the window title"
  strip_geometry
  cp "$(strip_settled "first-$2")" "$out/strip.png"
  # "Frère Jacques," as this locale's font draws it, wide.
  reference_text_picture "$1" "&Frè&re &Jac&ques," "$out/reference.png"
  trimmed "$out/strip.png" "$out/strip-ink.png"
  check_eq "$(ink_apart "$out/reference.png" "$out/strip-ink.png")" "0" \
    "strip pixels against 'Frère Jacques,' drawn wide under $1"

  # Ten clicks for twelve marks: "Génerer !" then warns.
  click_at_frames 3 8 "$out/held.png"
  local frames=(12 15 20 26 31 33 40 47 52 55 60 66 71 74 80 83 90 95) i
  for ((i = 0; i < ${#frames[@]}; i += 2)); do click_at_frames "${frames[i]}" "${frames[i + 1]}"; done
  cp "$(strip_settled "after-$2")" "$out/after.png"

  # The file-name dialog's texts, set when it opens.
  command_main IDM_SUBTITLE_FILE
  local dialog
  dialog=$(wait_dialog "Nom du fichier de sortie") || { fail "no file-name dialog"; return; }
  printf '%s\n%s\n' "$(drv_utf8 wide-text "$dialog")" "$(drv_utf8 wide-text "$dialog" "$IDC_FILE_NAME")" >"$out/dialog"
  drv cancel "$dialog"
  drv wait-gone "$dialog" 3000 || fail "the file-name dialog stayed after Cancel"

  command_main IDM_GENERATE
  answer_wide_messages 10000
  printf '%s\n' "${WIDE_MESSAGES[@]}" >"$out/messages"
  wait_for_file "$APP_DIR/Zarbel.out" 10 || { fail "no subtitle file"; return; }
  cp "$APP_DIR/Zarbel.frm" "$out/frm"
  cp "$APP_DIR/Zarbel.out" "$out/out"

  # The about box and its hidden screen, read wide (the icon control's
  # text is a resource number, not a text).
  command_main IDM_ABOUT
  local about child hidden
  about=$(wait_dialog "About Zarbel 2.0") || { fail "no about box"; return; }
  {
    drv_utf8 wide-text "$about"
    for child in $(drv children "$about" | head -n 4 | cut -f1); do drv_utf8 wide-text "$child"; done
  } >"$out/about"
  # Opened by a command, not a click, the box gets the pointer's first click
  # to become the active window; the double-click comes after it.
  local g=($(client_geometry "$about"))
  click_point $((g[2] + 47)) $((g[3] + 47))
  sleep 0.6   # longer than the double-click time, so the next two clicks pair alone
  double_click_client "$about" 47 47
  shot "about-$2" >/dev/null
  hidden=$(drv wait '#32770' "Ecran super caché de la mort" 5000) || fail "no hidden screen"
  if [ -n "$hidden" ]; then
    drv_utf8 wide-text "$hidden" >>"$out/about"
    drv press "$hidden" "$IDOK"
    drv wait-gone "$hidden" 3000 || fail "the hidden screen stayed after OK"
  fi
  drv press "$about" "$IDOK"
  drv wait-gone "$about" 3000 || fail "the about box stayed after OK"

  drv close "$MAIN"
  wait_exit 10
  check_eq "$APP_EXIT" "0" "exit code under $1"
  cp "$APP_DIR/Zarbel.ini" "$out/ini"

  # The names saved are read back as the same files at the next start: the
  # click log in this folder is emptied, with no message first.
  printf '1 2\r\n' >"$APP_DIR/Zarbel.frm"
  UNDER_LOCALE=$1 start_app
  local chooser
  chooser=$(wait_open_dialog 20000) || { fail "the video chooser never came at the second start"; return; }
  if drv wait-message-box 200 >/dev/null; then fail "a message at the second start under $1"; fi
  check_eq "$(stat -c %s "$APP_DIR/Zarbel.frm")" "0" "the click log emptied at the second start under $1"
  drv cancel "$chooser"
  wait_message_box 10000 && press_message_ok "the message after the cancel"
  wait_exit 10
}

# The Western run every other locale is held against; made once.
locale_reference() {
  local w="$E2E_WORK/locale/western"
  [ -s "$w/out" ] && return 0
  locale_session en_US.UTF-8 western 1252
  # What the Western run must show, whatever the others do.
  check_gt "$(convert "$w/strip.png" -colorspace gray -threshold 50% txt:- | grep -c '#000000')" 100 \
    "dark pixels of 'Frère Jacques,' on the strip"
  check_ne "$(red_pixels "$w/held.png" 0 0 1000 100)" "0" "red pixels of the held 'Frè'"
  check_eq "$(cat "$w/dialog")" "Nom du fichier de sortie
$(winpath "$APP_DIR")\\Zarbel.out" "the file-name dialog's title and name"
  check_eq "$(sort -u "$w/messages")" "$MISMATCH" "messages for 10 clicks on 12 marks"
  check_eq "$(tr '\n' '|' <"$w/about")" "About Zarbel 2.0|OK|Kestralon Quemora !|Zarbel 2.0|par Gravimoth|Ecran super caché de la mort|" "the about box's texts"
  check_eq "$(read_text_file "$w/frm" | head -n 2 | tr '\n' '|')" "3 8|12 15|" "the click log's first records"
  check_same_as_generator "$w/out" "$APP_DIR/Zarbel.in" "$w/frm" "the frame file"
  # The folder's "à" and "ç" are kept as cp1252 bytes.
  check_eq "$(read_text_file "$w/ini" | grep -cF "$(winpath "$APP_DIR")")" "3" "names in Zarbel.ini, read as cp1252"
}

# The run under another locale shows and writes what the Western run did.
# With SAME_FONT, the strip's pixels too: Wine gives code page 1251 the
# Western system font, 932 another one.
check_like_western() {  # TAG [SAME_FONT]
  local w="$E2E_WORK/locale/western" o="$E2E_WORK/locale/$1"
  if [ -n "${2:-}" ]; then
    check_eq "$(pixels_apart "$w/strip.png" "$o/strip.png")" "0" "strip pixels of 'Frère Jacques,' against the Western run"
    check_eq "$(pixels_apart "$w/held.png" "$o/held.png")" "0" "strip pixels of the held 'Frè' against the Western run"
    check_eq "$(pixels_apart "$w/after.png" "$o/after.png")" "0" "strip pixels after ten clicks against the Western run"
  else
    check_ne "$(red_pixels "$o/held.png" 0 0 1000 100)" "0" "red pixels of the held 'Frè'"
  fi
  check_eq "$(cat "$o/dialog")" "$(cat "$w/dialog")" "the file-name dialog's texts"
  check_eq "$(cat "$o/messages")" "$(cat "$w/messages")" "the messages of 'Génerer !'"
  check_eq "$(cat "$o/about")" "$(cat "$w/about")" "the about box's texts"
  cmp -s "$w/frm" "$o/frm" || fail "the click log differs from the Western run's"
  cmp -s "$w/out" "$o/out" || fail "the frame file differs from the Western run's"
}

# --- scenarios ------------------------------------------------------------

locale_cyrillic() {
  locale_reference || return
  locale_session ru_RU.UTF-8 ru 1251 || return
  check_like_western ru same-font
  # A code page of one byte a character keeps Zarbel.ini's cp1252 bytes.
  cmp -s "$E2E_WORK/locale/western/ini" "$E2E_WORK/locale/ru/ini" || fail "Zarbel.ini differs from the Western run's"
}
scenario "under a Cyrillic locale (1251): the strip, texts, click log and frame file of a Western run" locale_cyrillic

locale_japanese() {
  locale_reference || return
  locale_session ja_JP.UTF-8 ja 932 || return
  check_like_western ja
  # Code page 932 cannot hold the folder's accents: the file became Unicode.
  check_eq "$(head -c 2 "$E2E_WORK/locale/ja/ini" | od -An -tx1 | tr -d ' ')" "fffe" "Zarbel.ini's first bytes under 932"
}
scenario "under a Japanese locale (932): the strip, texts, click log and frame file of a Western run" locale_japanese

# --- names the 8-bit text cannot hold, relative names, long paths ---------

# The program in "dossier Ω": cp1252 has no Ω, and the 8-bit form of the
# name would be "dossier O", another folder, whose files must stay as they are.
folder_outside_cp1252() {
  new_app_dir "dossier Ω"
  write_text_file "$APP_DIR/Zarbel.in" $'&Ka&ra\n'
  local other="$E2E_WORK/apps/dossier O"
  rm -rf "$other"
  mkdir -p "$other"
  printf '10 20\r\n' >"$other/Zarbel.frm"
  write_text_file "$other/Zarbel.in" $'&au&tre\n'
  local before
  before=$(cd "$other" && md5sum Zarbel.frm Zarbel.in)

  start_app
  check_wide_message "Erreur !" "Le dossier du programme contient un caractère que le programme ne peut pas utiliser." \
    "the message for a program folder outside cp1252"
  wait_exit 10
  check_eq "$APP_EXIT" "1" "exit code in a folder outside cp1252"
  if drv wait-open-dialog 300 >/dev/null; then fail "a chooser after the refusal"; fi
  check_eq "$(cd "$APP_DIR" && ls | tr '\n' ' ')" "Zarbel.exe Zarbel.in " "files in the program's folder after the refusal"
  check_eq "$(cd "$other" && md5sum Zarbel.frm Zarbel.in)" "$before" "the files of 'dossier O'"
  check_eq "$(cd "$other" && ls | tr '\n' ' ')" "Zarbel.frm Zarbel.in " "files in 'dossier O'"
}
scenario "the program in 'dossier Ω': refused with a message, exit 1, no file touched there or in 'dossier O'" folder_outside_cp1252

# Names with Ω from Zarbel.ini (saved in Unicode) and from the file-name
# dialog: refused with a message, the default or the old name kept, and the
# look-alike "sortieO.sub" never touched.
names_outside_cp1252() {
  new_app_dir names-omega
  write_text_file "$APP_DIR/Zarbel.in" $'&Ka&ra\n'
  write_unicode_ini "$APP_DIR/Zarbel.ini" $'[output]\nfilename=sortieΩ.sub\n'
  printf 'autre\r\n' >"$APP_DIR/sortieO.sub"
  local dir
  dir=$(winpath "$APP_DIR")

  start_app
  check_wide_message "Erreur !" \
    "Un nom de Zarbel.ini ne peut pas être utilisé tel quel ; le fichier par défaut est pris à sa place : $dir\\Zarbel.out" \
    "the message for a subtitle name with Ω in Zarbel.ini"
  local dialog
  pick_video "$(make_avi 320x240 8)" || return
  strip_geometry
  clicks 2

  # The same name typed in the dialog: the default stays the name.
  command_main IDM_SUBTITLE_FILE
  dialog=$(wait_dialog "Nom du fichier de sortie") || { fail "no file-name dialog"; return; }
  drv set-text "$dialog" "$IDC_FILE_NAME" "$dir\\sortieΩ.sub"
  check_eq "$(drv_utf8 wide-text "$dialog" "$IDC_FILE_NAME")" "$dir\\sortieΩ.sub" "the name with Ω in the dialog's field"
  drv press "$dialog" "$IDOK"
  drv wait-gone "$dialog" 3000 || fail "the file-name dialog stayed after OK"
  check_wide_message "Erreur" "Ce nom contient un caractère que le programme ne peut pas utiliser : il n'est pas pris." \
    "the message for a name with Ω typed in the dialog"
  command_main IDM_SUBTITLE_FILE
  dialog=$(wait_dialog "Nom du fichier de sortie") || { fail "no file-name dialog"; return; }
  wait_until 3 test "$(drv_utf8 wide-text "$dialog" "$IDC_FILE_NAME")" = "$dir\\Zarbel.out"
  check_eq "$(drv_utf8 wide-text "$dialog" "$IDC_FILE_NAME")" "$dir\\Zarbel.out" "the subtitle name after the refusal"
  drv cancel "$dialog"
  drv wait-gone "$dialog" 3000 || fail "the file-name dialog stayed after Cancel"

  generate_quietly "$APP_DIR/Zarbel.out" "a generation after the refusals" || return
  check_same_as_generator "$APP_DIR/Zarbel.out" "$APP_DIR/Zarbel.in" "$APP_DIR/Zarbel.frm" "the frame file"
  check_eq "$(cat "$APP_DIR/sortieO.sub")" $'autre\r' "sortieO.sub"
  check_eq "$(ls "$APP_DIR" | grep -c '^sortie')" "1" "files named sortie… in the folder"
  close_normally
}
scenario "Ω in a name from Zarbel.ini and from the dialog: refused with a message, the default kept, sortieO.sub untouched" names_outside_cp1252

# A cp1252 name with an accent in Zarbel.ini is the same file under a
# Cyrillic locale, and refused (its default used) under a Japanese one,
# where the profile functions cannot give its bytes back.
accented_ini_names() {
  local loc
  for loc in ru_RU.UTF-8 ja_JP.UTF-8; do
    locale_generated "$loc" || { fail "the locale $loc is not generated here"; continue; }
    new_app_dir "accent-$loc"
    write_text_file "$APP_DIR/Zarbel.in" $'&Ka&ra\n'
    write_text_file "$APP_DIR/Zarbel.ini" $'[output]\nfilename=sortie é.sub\n'
    UNDER_LOCALE=$loc start_app
    if [ "$loc" = ja_JP.UTF-8 ]; then
      check_wide_message "Erreur !" \
        "Un nom de Zarbel.ini ne peut pas être utilisé tel quel ; le fichier par défaut est pris à sa place : $(winpath "$APP_DIR")\\Zarbel.out" \
        "the message for 'sortie é.sub' under $loc"
    fi
    pick_video "$(make_avi 320x240 8)" || { note "(under $loc)"; continue; }
    strip_geometry
    clicks 2
    local out="$APP_DIR/sortie é.sub"
    [ "$loc" = ja_JP.UTF-8 ] && out="$APP_DIR/Zarbel.out"
    generate_quietly "$out" "a generation under $loc" || continue
    check_same_as_generator "$out" "$APP_DIR/Zarbel.in" "$APP_DIR/Zarbel.frm" "the frame file under $loc"
    check_eq "$(ls "$APP_DIR" | grep -c '\.sub$\|\.out$')" "1" "subtitle files in the folder under $loc"
    close_normally
  done
}
scenario "'sortie é.sub' in Zarbel.ini: that very file under 1251, refused with a message under 932" accented_ini_names

# Relative names in Zarbel.ini mean the folder the program was started in,
# after the video chooser and the click-log chooser have shown other folders.
relative_names_stay_relative() {
  new_app_dir relative
  write_text_file "$APP_DIR/chant.txt" $'&Ka&ra|&o&ke\n'
  write_text_file "$APP_DIR/Zarbel.ini" $'[input]\nfilename=chant.txt\n[frames]\nfilename=clics.frm\n[output]\nfilename=sortie.sub\n'
  local elsewhere="$E2E_WORK/elsewhere"
  rm -rf "$elsewhere"
  mkdir -p "$elsewhere"
  cp "$(make_avi 320x240 8)" "$elsewhere/video.avi"
  printf '1 2\r\n3 4\r\n5 6\r\n7 8\r\n' >"$elsewhere/hand.frm"

  open_with_video "$elsewhere/video.avi" || return
  strip_geometry
  clicks 4
  check_click_log "$APP_DIR/clics.frm" 4
  generate_quietly "$APP_DIR/sortie.sub" "a generation after the video chooser" || return
  command_main IDM_RESTART
  wait_until 3 emptied "$APP_DIR/clics.frm"
  check_eq "$(stat -c %s "$APP_DIR/clics.frm")" "0" "the click log after '&Recommencer'"

  command_main IDM_GENERATE_FROM
  local chooser
  chooser=$(wait_open_dialog 5000) || { fail "no chooser after 'Générer à partir de...'"; return; }
  pick_file "$chooser" "$elsewhere/hand.frm"
  rm -f "$APP_DIR/sortie.sub"
  wait_for_file "$APP_DIR/sortie.sub" 10 || fail "no sortie.sub beside the program after 'Générer à partir de...'"
  answer_messages 600
  check_eq "$(ls "$elsewhere" | tr '\n' ' ')" "hand.frm video.avi " "files in the folder of the video and the chosen log"
  close_normally
  check_eq "$(read_text_file "$APP_DIR/Zarbel.ini" | grep -A1 -xF '[output]' | tail -n1)" "filename=sortie.sub" "the subtitle name saved as it was read"
}
scenario "relative names in Zarbel.ini stay beside the program after the video and click-log choosers" relative_names_stay_relative

# A path longer than the choosers' 256-character field, typed in the
# chooser of "Générer à partir de...": told, the chooser kept, nothing cut,
# and no fault in Wine's chooser (which takes at most 260).
long_typed_path() {
  new_app_dir long-path
  write_text_file "$APP_DIR/Zarbel.in" $'&Ka&ra\n'
  printf '1 2\r\n3 4\r\n' >"$APP_DIR/hand.frm"
  open_with_video "$(make_avi 320x240 8)" || return
  local long length chooser
  for length in 270 300; do
    long="$APP_DIR/$(printf 'n%.0s' $(seq $((length - ${#APP_DIR} - 3)))).frm"
    command_main IDM_GENERATE_FROM
    chooser=$(wait_open_dialog 5000) || { fail "no chooser for a $length-character path"; return; }
    drv open-file "$chooser" "$(winpath "$long")"
    if wait_message_box 5000; then
      check_message "Erreur" "Ce chemin est trop long (255 caractères au plus) : il n'est pas pris." "$chooser" \
        "the message for a $length-character path"
      press_message_ok "the message for a $length-character path"
    else
      fail "no message for a $length-character path"
    fi
    check_eq "$(find_main_window)" "$MAIN" "the main window after a $length-character path"
    # The chooser stays, with the text as typed, for the user to mend it.
    check_eq "$(wait_open_dialog 1000)" "$chooser" "the chooser after a $length-character path"
    pick_file "$chooser" "$APP_DIR/hand.frm"
    wait_for_file "$APP_DIR/Zarbel.out" 10 || fail "no subtitle file from the log picked after a $length-character path"
    answer_messages 600
    rm -f "$APP_DIR/Zarbel.out"
  done
  close_normally
}
scenario "a path of 270 and 300 characters typed in a chooser: told, the chooser kept, no fault" long_typed_path

# zarbel-gen.exe takes its file names as the program does: "é" is the same
# file under a Cyrillic code page, and a name with Ω is refused, exit 2.
zarbel_gen_names() {
  locale_generated ru_RU.UTF-8 || { fail "the locale ru_RU.UTF-8 is not generated here"; return; }
  local dir="$E2E_WORK/gen names é" gen="$BUILD/zarbel-gen.exe"
  rm -rf "$dir"
  mkdir -p "$dir"
  write_text_file "$dir/paroles é.txt" $'&Frè&re &Jac&ques\n'
  printf '1 2\r\n3 4\r\n5 6\r\n7 8\r\n' >"$dir/clics é.frm"
  UNDER_LOCALE=ru_RU.UTF-8 wine "$gen" "$(winpath "$dir/paroles é.txt")" "$(winpath "$dir/clics é.frm")" \
    "$(winpath "$dir/sortie é.sub")" 2>"$dir/stderr.txt"
  check_eq "$?" "0" "zarbel-gen.exe's exit code for names with é under 1251"
  check_same_as_generator "$dir/sortie é.sub" "$dir/paroles é.txt" "$dir/clics é.frm" "zarbel-gen.exe's file under 1251"
  UNDER_LOCALE=ru_RU.UTF-8 wine "$gen" "$(winpath "$dir/paroles é.txt")" "$(winpath "$dir/clics é.frm")" \
    "$(winpath "$dir/sortieΩ.sub")" 2>"$dir/stderr.txt"
  check_eq "$?" "2" "zarbel-gen.exe's exit code for an output name with Ω"
  check_eq "$(head -n1 "$dir/stderr.txt" | tr -d '\r')" \
    "zarbel-gen: '$(winpath "$dir/sortieΩ.sub")' holds a character that cp1252, the program's text, cannot hold" \
    "zarbel-gen.exe's message for a name with Ω"
  check_eq "$(ls "$dir" | tr '\n' '|')" "clics é.frm|paroles é.txt|sortie é.sub|stderr.txt|" "files beside zarbel-gen.exe's inputs"
}
scenario "zarbel-gen.exe: names with é are those files under 1251; a name with Ω is refused, exit 2" zarbel_gen_names
