# shellcheck shell=bash
# What the scripts that start the program under Wine share: a virtual
# display of their own when none is set, and a Wine prefix set up once.
# Sourced; ROOT is the repository.

# Wine takes its 8-bit code page from the locale: a Western UTF-8 one keeps
# the program's cp1252 texts right and Unix file names in UTF-8, whatever
# the user's own (scripts/wine-locale.sh says which one, and why).
# shellcheck source=scripts/wine-locale.sh
source "$ROOT/scripts/wine-locale.sh"
WESTERN_LOCALE=$(western_wine_locale)
WINE_LOCALE=(env LC_ALL="$WESTERN_LOCALE" LANG="$WESTERN_LOCALE")

# The Zarbel.exe to start, in EXE: ZARBEL_EXE when set, else the one built
# here, brought up to date first.  Ends the script through its die: 2 when
# ZARBEL_EXE names no file, 1 when the program does not build.
find_program() {
  if [ -n "${ZARBEL_EXE:-}" ]; then
    [ -f "$ZARBEL_EXE" ] || die 2 "ZARBEL_EXE names no file: $ZARBEL_EXE"
    EXE=$ZARBEL_EXE
    return
  fi
  (cd "$ROOT" && { [ -f build/windows/build.ninja ] || cmake --preset windows >/dev/null; } &&
    cmake --build --preset windows >/dev/null) || die 1 "the program does not build (see: cmake --build --preset windows)"
  EXE=$ROOT/build/windows/Zarbel.exe
}

# Starts a virtual display of SIZE of its own, its number and log in
# FOLDER, and exports DISPLAY; DISPLAY_PID is its process.  False when it
# does not come up.
DISPLAY_PID=""
start_display() {  # WIDTHxHEIGHT FOLDER
  mkdir -p "$2"
  exec 3>"$2/display"
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp >"$2/xvfb.log" 2>&1 &
  DISPLAY_PID=$!
  exec 3>&-
  for _ in $(seq 50); do [ -s "$2/display" ] && break; sleep 0.1; done
  [ -s "$2/display" ] || { kill "$DISPLAY_PID" 2>/dev/null; DISPLAY_PID=""; return 1; }
  DISPLAY=":$(head -n1 "$2/display")"
  export DISPLAY
}

# Starts a virtual display of SIZE when DISPLAY is not set, and says how to
# look at it; it ends with the script.  OWN_DISPLAY is its process, or empty.
OWN_DISPLAY=""
own_display_if_none() {  # WIDTHxHEIGHT
  [ -z "${DISPLAY:-}" ] || return 0
  start_display "$1" "$ROOT/run" || return 1
  OWN_DISPLAY=$DISPLAY_PID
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

# Whether a Wine server runs for the prefix: it holds the registry, and
# the files on disk may be behind it.
wine_server_running() {
  local id socket
  id=$(stat -c '%d %i' -- "$WINEPREFIX" 2>/dev/null) || return 1
  id=$(printf '%x-%x' $id)
  for socket in "${TMPDIR:-/tmp}"/wine-*/"server-$id"/socket /tmp/.wine-"$UID"/"server-$id"/socket; do
    [ -S "$socket" ] && return 0
  done
  return 1
}

# What the prefix's user registry says, as Wine keeps it on disk, read
# without starting Wine so that a setting already made costs no Wine start:
# REGISTRY_MANAGED, the X11 driver's "Managed" (Y, N or nothing), and
# REGISTRY_CHOOSER, the folder the open-file dialog remembers for
# Zarbel.exe (nothing when none; a character past ASCII shows as "?").
# False when the disk cannot be trusted: no registry yet, or a server up.
read_registry() {
  REGISTRY_MANAGED="" REGISTRY_CHOOSER=""
  [ -f "$WINEPREFIX/user.reg" ] && ! wine_server_running || return 1
  local facts
  facts=$(LC_ALL=C awk '
    /^\[/ { key = $0; sub(/\] [0-9]+$/, "]", key)
             x11 = key == "[Software\\\\Wine\\\\X11 Driver]"
             mru = key == "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\ComDlg32\\\\LastVisitedMRU]"
             next }
    x11 && /^"Managed"="[YN]"/ { managed = substr($0, 12, 1) }
    mru {
      line = line $0
      if (sub(/\\$/, "", line)) next
      if (line ~ /^"[^"]*"=hex:/) {
        sub(/^"[^"]*"=hex:/, "", line); gsub(/[ ,]/, "", line)
        text = ""
        for (i = 1; i + 3 <= length(line); i += 4) {
          lo = index("0123456789abcdef", tolower(substr(line, i, 1))) * 16 + index("0123456789abcdef", tolower(substr(line, i + 1, 1))) - 17
          hi = substr(line, i + 2, 2)
          text = text (lo == 0 && hi == "00" ? "\n" : (hi == "00" && lo >= 32 && lo < 127 ? sprintf("%c", lo) : "?"))
        }
        n = split(text, part, "\n")
        if (tolower(part[1]) == "zarbel.exe") chooser = part[2]
      }
      line = ""
    }
    END { print managed; print chooser }' "$WINEPREFIX/user.reg")
  { IFS= read -r REGISTRY_MANAGED; IFS= read -r REGISTRY_CHOOSER; } <<<"$facts"
  return 0
}
