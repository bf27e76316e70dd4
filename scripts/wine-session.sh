# shellcheck shell=bash
# What the scripts that start the program under Wine share: a virtual
# display of their own when none is set, and a Wine prefix set up once.
# Sourced; ROOT is the repository.

# Wine takes its 8-bit code page from the locale: a Western UTF-8 one keeps
# the program's cp1252 texts right and Unix file names in UTF-8, whatever
# the user's own (scripts/wine-locale.sh says which one, and why).
# shellcheck source=scripts/wine-locale.sh
source "$ROOT/scripts/wine-locale.sh"
WINE_LOCALE=(env LC_ALL="$(western_wine_locale)" LANG="$(western_wine_locale)")

# Starts a virtual display of SIZE when DISPLAY is not set, and says how to
# look at it; it ends with the script.  OWN_DISPLAY is its process, or empty.
OWN_DISPLAY=""
own_display_if_none() {  # WIDTHxHEIGHT
  [ -z "${DISPLAY:-}" ] || return 0
  mkdir -p "$ROOT/run"
  exec 3>"$ROOT/run/display"
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp >"$ROOT/run/xvfb.log" 2>&1 &
  OWN_DISPLAY=$!
  exec 3>&-
  for _ in $(seq 50); do [ -s "$ROOT/run/display" ] && break; sleep 0.1; done
  [ -s "$ROOT/run/display" ] || { kill "$OWN_DISPLAY" 2>/dev/null; OWN_DISPLAY=""; return 1; }
  DISPLAY=":$(head -n1 "$ROOT/run/display")"
  export DISPLAY
  trap 'kill "$OWN_DISPLAY" 2>/dev/null || true' EXIT
  echo "No DISPLAY set: the program runs on a virtual display of its own, $DISPLAY."
  echo "  Look at it:  DISPLAY=$DISPLAY import -window root shot.png"
  echo "  Use it:      DISPLAY=$DISPLAY xdotool mousemove X Y click 1"
}

# Sets up the prefix named by WINEPREFIX the first time, with the fonts that
# give the caption buttons their glyphs; false when Wine cannot make it.
# (Wine writes the registry files only when its server ends: a prefix in
# use may have none yet.)
prepare_prefix() {
  [ ! -f "$WINEPREFIX/system.reg" ] && [ ! -d "$WINEPREFIX/drive_c/windows" ] || return 0
  echo "Setting up the Wine prefix in $WINEPREFIX (once)..."
  "${WINE_LOCALE[@]}" wineboot -i >/dev/null 2>&1 || return 1
  [ -d "$WINEPREFIX/drive_c/windows" ] || return 1
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
}

# The values of one key of the prefix's user registry as Wine keeps it on
# disk, a value a line (continued lines joined).  Read without starting
# Wine, so that a setting already made costs no Wine start.
user_registry_key() {  # KEY (as user.reg spells it, backslashes doubled)
  [ -f "$WINEPREFIX/user.reg" ] || return 1
  awk -v k="[$1]" '
    index($0, k) == 1 { on = 1; next }
    /^\[/ { on = 0 }
    on { if (sub(/\\$/, "")) { line = line $0; next }; print line $0; line = "" }' "$WINEPREFIX/user.reg"
}

# Whether the X11 driver's "Managed" setting is VALUE already.
registry_says_managed() {  # Y|N
  user_registry_key 'Software\\\\Wine\\\\X11 Driver' | grep -qx "\"Managed\"=\"$1\""
}

# Whether the open-file dialog would start Zarbel.exe's chooser in FOLDER:
# it remembers no folder for the program, or that one.
chooser_remembers_folder() {  # FOLDER
  local key='Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\ComDlg32\\\\LastVisitedMRU'
  [ -f "$WINEPREFIX/user.reg" ] || return 0
  utf16_hex() { printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE 2>/dev/null | od -An -v -tx1 | tr -d ' \n'; }
  local program folder entry
  program="$(utf16_hex Zarbel.exe)0000"
  folder="$program$(utf16_hex "Z:${1//\//\\}")0000"
  entry=$(user_registry_key "$key" | sed -n 's/^"[^"]*"=hex://p' | tr -d ', ' | tr 'A-F' 'a-f' | grep "^$program" | head -n1)
  [ -z "$entry" ] || [ "$entry" = "$folder" ]
}
