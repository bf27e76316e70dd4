# The program under other code pages than the Western one (Cyrillic 1251,
# Japanese 932): the same strip, texts, click log and frame file; names
# with accents or with characters outside cp1252 are the right files or are
# refused with a message, never other files.
# Uses strip_geometry (scenarios_startup.sh) and strip_picture, pixels_apart,
# wait_for_file, wait_dialog, dialog_shown, check_same_as_generator
# (scenarios_menu.sh).

# --- helpers for these scenarios ------------------------------------------

# An id from resources/resource.h, by name.
resource_id() {  # NAME
  awk -v n="$1" '$1 == "#define" && $2 == n { print $3 }' "$ROOT/resources/resource.h"
}

# A menu command, as the menu sends it: the menu bar's pixels depend on the
# locale's fonts, the command does not.
command_main() {  # IDM_NAME
  drv command "$MAIN" "$(resource_id "$1")"
}

# Starts the program under a locale, picks the video and waits for the main
# window; sets MAIN and PANE.
open_in_locale() {  # LOCALE VIDEO
  local dialog
  WINE_LOCALE=$1 start_app
  dialog=$(wait_open_dialog 20000) || { fail "the video chooser never came"; return 1; }
  pick_file "$dialog" "$2"
  MAIN=$(wait_main_window 10000) || { fail "the main window never showed"; return 1; }
  PANE=$(find_pane "$MAIN")
  [ -n "$PANE" ] || { fail "no video pane in the main window"; return 1; }
}

# Moves the video to a frame (MCI_SEEK) and waits until the pane is there.
seek_to() {  # FRAME
  drv send "$PANE" $((0x0807)) 0 "$1" >/dev/null
  local i
  for i in $(seq 40); do
    [ "$(pane_position "$PANE")" = "$1" ] && return 0
    sleep 0.05
  done
  fail "the video did not go to frame $1"
}

# One syllable pressed at one frame and released at another, with real
# button presses; with a path, the strip with the held syllable in red is
# kept there.
click_at_frames() {  # PRESS RELEASE [PNG]
  seek_to "$1"
  xdotool mousemove "$CLICK_X" "$CLICK_Y" sleep 0.05 mousedown 1
  if [ -n "${3:-}" ]; then
    strip_red_when red held >/dev/null
    cp "$(strip_picture held)" "$3"
  fi
  seek_to "$2"
  xdotool mouseup 1 sleep 0.15
}

# Answers every message box that comes, read as wide characters; sets
# WIDE_MESSAGES to their "caption: text" lines.
answer_wide_messages() {  # FIRST_WAIT_MS
  WIDE_MESSAGES=()
  local wait=$1
  while wait_message_box "$wait"; do
    WIDE_MESSAGES+=("$(drv_utf8 wide-text "$MESSAGE_BOX"): $(drv_utf8 wide-text "$MESSAGE_BOX" 0xFFFF)")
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
  check_eq "$(drv_utf8 wide-text "$MESSAGE_BOX"): $(drv_utf8 wide-text "$MESSAGE_BOX" 0xFFFF)" "$1: $2" "$3"
  press_message_ok "$3"
}

# A segment as the strip would draw it with the wide-character functions in
# this locale's font, drawn by the driver, trimmed to its ink.
reference_text_picture() {  # LOCALE SEGMENT PNG
  WINE_LOCALE=$1 drv show-text "$2" 2500 &
  local shower=$!
  sleep 1.2
  convert "$(shot "reference-$1")" -crop 320x40+600+600 +repage -colorspace gray -trim +repage "$3"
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
  check_eq "$(WINE_LOCALE=$1 drv code-page)" "$3" "the code page Wine gives a program under $1"
  new_app_dir "$LOCALE_FOLDER"
  write_text_file "$APP_DIR/Zarbel.in" "$LOCALE_LYRICS"
  open_in_locale "$1" "$(make_avi 320x240 20)" || return
  check_eq "$(drv_utf8 wide-text "$MAIN")" "Zarbel 2.0" "the window title"
  strip_geometry
  cp "$(strip_picture "first-$2")" "$out/strip.png"
  # "Frère Jacques," as this locale's font draws it, wide.
  reference_text_picture "$1" "&Frè&re &Jac&ques," "$out/reference.png"
  trimmed "$out/strip.png" "$out/strip-ink.png"
  check_eq "$(ink_apart "$out/reference.png" "$out/strip-ink.png")" "0" \
    "strip pixels against 'Frère Jacques,' drawn wide under $1"

  # Ten clicks for twelve marks: "Génerer !" then warns.
  click_at_frames 3 8 "$out/held.png"
  local frames=(12 15 20 26 31 33 40 47 52 55 60 66 71 74 80 83 90 95) i
  for ((i = 0; i < ${#frames[@]}; i += 2)); do click_at_frames "${frames[i]}" "${frames[i + 1]}"; done
  cp "$(strip_picture "after-$2")" "$out/after.png"

  # The file-name dialog's texts, set when it opens.
  command_main IDM_SUBTITLE_FILE
  local dialog
  dialog=$(wait_dialog "Nom du fichier de sortie") || { fail "no file-name dialog"; return; }
  printf '%s\n%s\n' "$(drv_utf8 wide-text "$dialog")" "$(drv_utf8 wide-text "$dialog" 1000)" >"$out/dialog"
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
  sleep 0.6
  double_click_client "$about" 47 47
  shot "about-$2" >/dev/null
  hidden=$(drv wait '#32770' "Ecran super caché de la mort" 5000) || fail "no hidden screen"
  if [ -n "$hidden" ]; then
    drv_utf8 wide-text "$hidden" >>"$out/about"
    drv press "$hidden" 1
    drv wait-gone "$hidden" 3000 || fail "the hidden screen stayed after OK"
  fi
  drv press "$about" 1
  drv wait-gone "$about" 3000 || fail "the about box stayed after OK"

  drv close "$MAIN"
  wait_exit 10
  check_eq "$APP_EXIT" "0" "exit code under $1"
  cp "$APP_DIR/Zarbel.ini" "$out/ini"

  # The names saved are read back as the same files at the next start: the
  # click log in this folder is emptied, with no message first.
  printf '1 2\r\n' >"$APP_DIR/Zarbel.frm"
  WINE_LOCALE=$1 start_app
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
