# Functions for the end-to-end scenarios: the program under Wine on a
# virtual display, driven as a user drives it.  Sourced by run.sh, which sets
# E2E_WORK (scratch folder), WINEPREFIX, DISPLAY, ZARBEL_EXE and DRIVER_EXE
# before any scenario runs.
#
# A scenario file (scenarios_*.sh) defines functions and registers each with
#   scenario "what the user does and sees" function_name
# A scenario fails when any check in it fails; run.sh counts them.

SCENARIO_NAMES=()
SCENARIO_FUNCTIONS=()

scenario() {
  SCENARIO_NAMES+=("$1")
  SCENARIO_FUNCTIONS+=("$2")
}

# --- ids ------------------------------------------------------------------

# The program's resource and command ids, by the names resources/resource.h
# gives them (IDC_FILE_NAME, IDM_GENERATE...).
while read -r _ name value; do
  printf -v "$name" '%s' "$value"
done < <(grep -E '^#define ID[A-Z_]+ +-?[0-9]+$' "$(dirname "${BASH_SOURCE[0]}")/../../resources/resource.h")

# The system's own ids: OK and Cancel in a dialog, the file-type and
# file-name boxes of the open-file dialog; and Wine's playbar in the pane.
IDOK=1
IDCANCEL=2
CHOOSER_FILE_TYPE=0x470
CHOOSER_FILE_NAME=0x47C
PLAYBAR_PLAY=12800
PLAYBAR_MENU=12801
PLAYBAR_TRACKBAR=12802

# --- checks ---------------------------------------------------------------

CHECK_FAILURES=0

fail() {
  echo "    FAIL: $*"
  CHECK_FAILURES=$((CHECK_FAILURES + 1))
}

note() {
  echo "    $*"
}

check_eq() {  # ACTUAL EXPECTED WHAT
  if [ "$1" != "$2" ]; then fail "$3: got '$1', expected '$2'"; fi
}

check_ne() {  # ACTUAL UNEXPECTED WHAT
  if [ "$1" = "$2" ]; then fail "$3: got '$1'"; fi
}

check_ge() {  # ACTUAL MINIMUM WHAT  (integers)
  if ! [ "$1" -ge "$2" ] 2>/dev/null; then fail "$3: got '$1', expected at least $2"; fi
}

check_gt() {  # ACTUAL BOUND WHAT  (integers)
  if ! [ "$1" -gt "$2" ] 2>/dev/null; then fail "$3: got '$1', expected more than $2"; fi
}

# --- files ----------------------------------------------------------------

# The Windows name of a Unix path (Wine's Z: drive is the Unix root).
winpath() {
  printf 'Z:%s' "${1//\//\\}"
}

# Writes UTF-8 text as the program's files are: cp1252 bytes, CR LF lines.
write_text_file() {  # PATH TEXT
  printf '%s' "$2" | sed 's/$/\r/' | iconv -f UTF-8 -t CP1252 > "$1"
}

# A file's bytes as UTF-8 text with LF line ends.
read_text_file() {  # PATH
  iconv -f CP1252 -t UTF-8 < "$1" | tr -d '\r'
}

# A short test-card video in a codec Wine plays; made once per size and length.
make_avi() {  # WIDTHxHEIGHT SECONDS -> prints the path
  local size=$1 seconds=$2
  local path="$E2E_WORK/videos/testsrc-$size-${seconds}s.avi"
  if [ ! -s "$path" ]; then
    mkdir -p "$E2E_WORK/videos"
    ffmpeg -loglevel error -y -f lavfi -i "testsrc=size=$size:rate=25" -t "$seconds" \
      -c:v msvideo1 -pix_fmt rgb555le "$path"
  fi
  printf '%s' "$path"
}

# A folder of its own holding a copy of the program, as a user installs it.
new_app_dir() {  # NAME -> sets APP_DIR
  APP_DIR="$E2E_WORK/apps/$1"
  rm -rf "$APP_DIR"
  mkdir -p "$APP_DIR"
  cp "$ZARBEL_EXE" "$APP_DIR/Zarbel.exe"
}

# --- the program ----------------------------------------------------------

APP_PID=""
APP_EXIT=""

start_app() {
  rm -f "$APP_DIR/.exit"
  (
    cd "$APP_DIR" && wine "$APP_DIR/Zarbel.exe" >"$APP_DIR/.wine.log" 2>&1
    echo $? >"$APP_DIR/.exit"
  ) &
  APP_PID=$!
  APP_EXIT=""
}

# Waits for the program to end; its exit code lands in APP_EXIT.
wait_exit() {  # [SECONDS]
  local limit=$(( ${1:-15} * 10 )) i=0
  while [ ! -s "$APP_DIR/.exit" ]; do
    i=$((i + 1))
    if [ $i -gt $limit ]; then
      APP_EXIT="still running"
      return 1
    fi
    sleep 0.1
  done
  wait "$APP_PID" 2>/dev/null || true
  APP_EXIT=$(cat "$APP_DIR/.exit")
  APP_PID=""
}

# Kills this scenario's program at once, as a crash or a power cut would.
# Only the process started from APP_DIR is hit: other suites may be running
# their own Zarbel.exe on the same machine.
crash_app() {
  local pid
  for pid in $(pgrep -f -- "$APP_DIR/Zarbel.exe"); do
    kill -9 "$pid" 2>/dev/null || true
  done
  wait_exit 10
}

# Ends whatever a failed scenario left running in the suite's own prefix.
stop_app() {
  if [ -n "$APP_PID" ] && [ ! -s "$APP_DIR/.exit" ]; then
    wineserver -k >/dev/null 2>&1 || true
    wait "$APP_PID" 2>/dev/null || true
  fi
  APP_PID=""
  end_screen
}

# --- a screen of another size -----------------------------------------------

SCREEN_PID=""

# Gives the rest of the scenario a display of its own of that size.  Wine's
# desktop takes the size of the display its first program starts on, so the
# prefix's Wine processes end here and at end_screen (stop_app calls it when
# a scenario fails).
use_screen() {  # WIDTHxHEIGHT
  local fd_file="$E2E_WORK/screen-$1"
  rm -f "$fd_file"
  exec 4>"$fd_file"
  Xvfb -displayfd 4 -screen 0 "${1}x24" -nolisten tcp >"$E2E_WORK/xvfb-$1.log" 2>&1 &
  SCREEN_PID=$!
  exec 4>&-
  local i
  for i in $(seq 50); do [ -s "$fd_file" ] && break; sleep 0.1; done
  [ -s "$fd_file" ] || { fail "no $1 display"; return 1; }
  wineserver -k >/dev/null 2>&1 || true
  SUITE_DISPLAY=$DISPLAY
  export DISPLAY=":$(head -n1 "$fd_file")"
}

end_screen() {
  [ -n "$SCREEN_PID" ] || return 0
  wineserver -k >/dev/null 2>&1 || true
  kill "$SCREEN_PID" 2>/dev/null || true
  wait "$SCREEN_PID" 2>/dev/null || true
  SCREEN_PID=""
  export DISPLAY=$SUITE_DISPLAY
}

# --- waiting ---------------------------------------------------------------

# Runs the command every tenth of a second until it succeeds; false when the
# seconds run out first.
wait_until() {  # SECONDS COMMAND...
  local limit=$(( $1 * 10 )) i
  shift
  for ((i = 0; i < limit; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

# Whether the file holds that many complete lines (CR LF).
has_lines() {  # PATH N
  [ "$(grep -c $'\r$' "$1" 2>/dev/null)" = "$2" ]
}

# Returns once the window's thread has finished what it was doing: a message
# sent from another process is handled only when the thread next waits for
# messages.  (Input and posted messages may still be queued behind it.)
wait_handled() {  # HWND
  drv send "$1" 0 0 0 >/dev/null
}

# --- the driver -----------------------------------------------------------

# Runs the driver; its output comes back as UTF-8.
drv() {
  wine "$DRIVER_EXE" "$@" 2>/dev/null | tr -d '\r' | iconv -f CP1252 -t UTF-8
  return "${PIPESTATUS[0]}"
}

# The driver's output as it prints it, for its UTF-8 commands (wide-text).
drv_utf8() {
  wine "$DRIVER_EXE" "$@" 2>/dev/null | tr -d '\r'
  return "${PIPESTATUS[0]}"
}

# The main window, once it is shown; empty when it does not come.
wait_main_window() {  # [MS]
  drv wait Zarbel "Zarbel 2.0" "${1:-10000}"
}

# The main window, shown or not; empty when there is none.
find_main_window() {
  drv find Zarbel - | cut -f1
}

main_window_visible() {  # HWND -> 1 or 0
  drv visible "$1"
}

wait_open_dialog() {  # [MS]
  drv wait-open-dialog "${1:-10000}"
}

# Sets MESSAGE_BOX, MESSAGE_CAPTION and MESSAGE_TEXT; false when none comes.
wait_message_box() {  # [MS]
  local line
  line=$(drv wait-message-box "${1:-10000}") || return 1
  MESSAGE_BOX=$(printf '%s' "$line" | cut -f1)
  MESSAGE_CAPTION=$(printf '%s' "$line" | cut -f2)
  MESSAGE_TEXT=$(printf '%s' "$line" | cut -f3-)
}

# Presses OK in the message box of wait_message_box and waits for it to go;
# false (after a failed check naming WHAT) when it stays.
press_message_ok() {  # WHAT
  drv press "$MESSAGE_BOX" "$IDOK"
  drv wait-gone "$MESSAGE_BOX" 3000 || { fail "$1 stayed after OK"; return 1; }
}

# Types the file's Windows path in the open-file dialog and presses OK.
pick_file() {  # DIALOG UNIX_PATH
  drv open-file "$1" "$(winpath "$2")"
}

# The video pane inside the main window and its playbar's controls.
find_pane() {  # MAIN
  drv children "$1" | awk -F'\t' '$2 == "MCIWndClass" { print $1; exit }'
}

# A child's screen rectangle "left top right bottom", by control id.
child_rect() {  # PARENT ID
  drv children "$1" | awk -F'\t' -v id="$2" '$3 == id { print $5; exit }'
}

pane_position() {  # PANE -> frame
  drv send "$1" $((0x400 + 102)) 0 0
}

# Client size and origin on the screen: "width height x y".
client_geometry() {  # HWND
  drv client "$1"
}

# --- real input -----------------------------------------------------------

# Client coordinates to screen coordinates of the window.
to_screen() {  # HWND X Y -> "sx sy"
  local g
  g=($(client_geometry "$1"))
  echo "$((g[2] + $2)) $((g[3] + $3))"
}

# --sync waits for the pointer to arrive, and for ever when it is there already.
mouse_to() {  # SX SY
  local here
  here=$(xdotool getmouselocation 2>/dev/null | sed -E 's/x:([0-9]+) y:([0-9]+).*/\1 \2/')
  if [ "$here" != "$1 $2" ]; then xdotool mousemove --sync "$1" "$2"; fi
}

mouse_down() {
  xdotool mousedown 1
}

mouse_up() {
  xdotool mouseup 1
}

click_at() {  # SX SY
  if [ $# -ne 2 ]; then fail "nowhere to click"; return 1; fi
  mouse_to "$1" "$2"
  xdotool click 1
}

# The middle of a screen rectangle "left top right bottom".
rect_centre() {
  local r=($1)
  echo "$(((r[0] + r[2]) / 2)) $(((r[1] + r[3]) / 2))"
}

# --- the screen -----------------------------------------------------------

# A screenshot of the whole display, numbered in the order taken; prints its path.
shot() {  # NAME
  mkdir -p "$E2E_WORK/shots"
  local count
  count=$(find "$E2E_WORK/shots" -name '*.png' | wc -l)
  local path="$E2E_WORK/shots/$(printf '%03d' $((count + 1)))-$1.png"
  import -window root "$path"
  printf '%s' "$path"
}

# Pure red pixels (255, 0, 0) in a screen area: "count minx maxx", or "0".
red_pixels() {  # PNG X Y W H
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage txt:- |
    awk -v ox="$2" -F'[,: ]+' '/#FF0000/ { n++; x = $1 + ox; if (n == 1 || x < lo) lo = x; if (x > hi) hi = x }
         END { if (n) print n, lo, hi; else print 0 }'
}

# Dark (text) pixels in a screen area: their count.
dark_pixels() {  # PNG X Y W H
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -colorspace gray -threshold 50% txt:- |
    grep -c '#000000' || true
}
