# Functions for the end-to-end scenarios: the program under Wine on a
# virtual display, driven as a user drives it.  Sourced by run.sh, which sets
# E2E_WORK (the group's scratch folder), WINEPREFIX, DISPLAY, ROOT,
# ZARBEL_EXE, DRIVER_EXE and ZARBEL_GEN (zarbel-gen for the host) before any
# scenario runs.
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
# The static that holds a message box's text.
MESSAGE_BOX_TEXT=0xFFFF

# Messages the scenarios send to the pane and to its trackbar (WM_USER is 0x400).
MCI_SEEK=0x0807
MCIWNDM_GETPOSITION=$((0x400 + 102))
MCIWNDM_GETMODE=$((0x400 + 106))
TBM_GETPOS=$((0x400))
TBM_GETTHUMBRECT=$((0x400 + 25))
TBM_GETCHANNELRECT=$((0x400 + 26))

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

# Kills this scenario's program at once, as a crash or a power cut would:
# nothing of its own runs after this.  Only the process started from APP_DIR
# is hit, its path in the Unix or the Windows form: other groups and other
# suites may be running their own Zarbel.exe on the same machine.
crash_app() {
  local pattern pids
  pattern=$(printf '%s' "$APP_DIR/Zarbel.exe" | sed 's/[][\\.*^$+?(){}|]/\\&/g; s#/#.#g')
  pids=$(pgrep -f -- "$pattern" || true)
  [ -n "$pids" ] || { fail "no Zarbel.exe process to kill"; return 1; }
  kill -9 $pids 2>/dev/null || true
  wait_exit 10 || fail "the killed program is still running"
}

# The last things Wine said in this scenario's driver runs and program (a
# start that failed, a crash), for the report of a failed scenario; the
# notice about the Z: drive's label comes with every start and says nothing.
wine_complaints() {
  cat "$E2E_WORK/driver.log" "${APP_DIR:-/nonexistent}/.wine.log" 2>/dev/null |
    grep -v 'FS volume label and serial are not available' | tail -n 3
}

# Ends whatever a failed scenario left running in the group's own prefix.
stop_app() {
  if [ -n "$APP_PID" ] && [ ! -s "$APP_DIR/.exit" ]; then
    restart_wine_server
    wait "$APP_PID" 2>/dev/null || true
  fi
  APP_PID=""
  end_screen
}

# --- displays and the Wine server ------------------------------------------

# Starts a virtual display of that size on a free number, which Xvfb picks
# and writes on a file descriptor once it takes clients; sets XVFB_PID and
# XVFB_DISPLAY.  False when no display comes.
start_xvfb() {  # WIDTHxHEIGHT FOLDER
  local fd_file fd i
  fd_file=$(mktemp "$2/display.XXXXXX")
  exec {fd}>"$fd_file"
  Xvfb -displayfd "$fd" -screen 0 "${1}x24" -nolisten tcp >"$fd_file.log" 2>&1 &
  XVFB_PID=$!
  exec {fd}>&-
  for i in $(seq 100); do [ -s "$fd_file" ] && break; sleep 0.1; done
  [ -s "$fd_file" ] || return 1
  XVFB_DISPLAY=":$(head -n1 "$fd_file")"
}

# Keeps the prefix's Wine server up after its last program ends: Debian's
# wineserver wrapper has it stop at once, and a cold start costs each driver
# run half a second.
keep_wine_server() {
  wineserver -p >/dev/null 2>&1 || true
}

# Ends every Wine process of the prefix, then starts its server again.
restart_wine_server() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  keep_wine_server
}

SCREEN_PID=""

# Gives the rest of the scenario a display of its own of that size.  Wine's
# desktop takes the size of the display its first program starts on, so the
# prefix's Wine processes end here and at end_screen (stop_app calls it when
# a scenario fails).
use_screen() {  # WIDTHxHEIGHT
  local group_xvfb=${XVFB_PID:-}
  start_xvfb "$1" "$E2E_WORK" || { fail "no $1 display"; return 1; }
  SCREEN_PID=$XVFB_PID
  XVFB_PID=$group_xvfb
  restart_wine_server
  SUITE_DISPLAY=$DISPLAY
  export DISPLAY=$XVFB_DISPLAY
}

end_screen() {
  [ -n "$SCREEN_PID" ] || return 0
  restart_wine_server
  kill "$SCREEN_PID" 2>/dev/null || true
  wait "$SCREEN_PID" 2>/dev/null || true
  SCREEN_PID=""
  export DISPLAY=$SUITE_DISPLAY
}

# --- waiting ---------------------------------------------------------------

# Runs the command every tenth of a second until it succeeds; false when the
# seconds (a fraction allowed) run out first.
wait_until() {  # SECONDS COMMAND...
  local limit i
  limit=$(awk -v s="$1" 'BEGIN { printf "%d", s * 10 }')
  shift
  for ((i = 0; i < limit; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

# For what must not happen: false as soon as the command succeeds within the
# seconds, true when it never does, tried once more when they are over.  The
# seconds are the measure here, by the clock, however slow the command.
never_within() {  # SECONDS COMMAND...
  local end over
  end=$(( $(clock_us) + $(awk -v s="$1" 'BEGIN { printf "%d", s * 1000000 }') ))
  shift
  while :; do
    over=0
    [ "$(clock_us)" -ge "$end" ] && over=1
    "$@" && return 1
    [ "$over" = 1 ] && return 0
    sleep 0.05
  done
}

# Microseconds since the epoch (whatever the locale's decimal point).
clock_us() {
  printf '%s' "${EPOCHREALTIME//[!0-9]/}"
}

# Whether the command's output is still EXPECTED every tenth of a second for
# that long (a pause that holds, a key that must change nothing); false at
# the first change.
stays() {  # SECONDS EXPECTED COMMAND...
  local seconds=$1 expected=$2
  shift 2
  never_within "$seconds" prints_other_than "$expected" "$@"
}

prints_other_than() {  # EXPECTED COMMAND...
  [ "$("${@:2}")" != "$1" ]
}

# Whether the number the command prints is above, or below, a bound.
above() {  # BOUND COMMAND...
  [ "$("${@:2}")" -gt "$1" ] 2>/dev/null
}

below() {  # BOUND COMMAND...
  [ "$("${@:2}")" -lt "$1" ] 2>/dev/null
}

# Whether two files hold the same bytes.
same_bytes() {  # PATH PATH
  cmp -s "$1" "$2"
}

file_size() {  # PATH
  stat -c %s "$1"
}

# Whether the file is there and holds nothing.
emptied() {  # PATH
  [ -f "$1" ] && [ ! -s "$1" ]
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

# Runs the driver; its output comes back as UTF-8.  What Wine says on the
# way goes to the group's driver.log, where a failed scenario looks for it.
drv() {
  drv_utf8 "$@" | iconv -f CP1252 -t UTF-8
  return "${PIPESTATUS[0]}"
}

# The driver's output as it prints it, for its UTF-8 commands (wide-text).
# A status other than the driver's own (0, 1, 2) means it never got to the
# end of its command (killed, crashed, not started): that goes to the log,
# with the command, since Wine itself may say nothing.
drv_utf8() {
  local status
  wine "$DRIVER_EXE" "$@" 2>>"$E2E_WORK/driver.log" | tr -d '\r'
  status=${PIPESTATUS[0]}
  if [ "$status" -gt 2 ]; then echo "driver '$*' ended with status $status" >>"$E2E_WORK/driver.log"; fi
  return "$status"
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
  drv press "$MESSAGE_BOX" "$IDOK" || { fail "OK could not be pressed in $1"; return 1; }
  drv wait-gone "$MESSAGE_BOX" 5000 && return 0
  # Still there: on a loaded machine the press may have come before the box
  # took its messages; a user presses again, and so does this.
  echo "press_message_ok: '$1' still shown 5 s after OK; pressed again" >>"$E2E_WORK/driver.log"
  drv press "$MESSAGE_BOX" "$IDOK" 2>/dev/null
  drv wait-gone "$MESSAGE_BOX" 10000 || { fail "$1 stayed after OK"; return 1; }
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

# A child window's handle, by control id.
child_window() {  # PARENT ID
  drv children "$1" | awk -F'\t' -v id="$2" '$3 == id { print $1; exit }'
}

# Whether the window holds a child of that control id.
has_child() {  # PARENT ID
  [ -n "$(child_window "$1" "$2")" ]
}

pane_position() {  # PANE -> frame
  drv send "$1" "$MCIWNDM_GETPOSITION" 0 0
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

# --- the main window and its strip -------------------------------------

# Starts the program in APP_DIR, picks the video in its chooser and waits for
# the main window; sets MAIN and PANE.  False (after a failed check) when the
# window does not come.
open_with_video() {  # VIDEO
  local dialog
  start_app
  dialog=$(wait_open_dialog 20000) || { fail "the video chooser never came"; return 1; }
  check_eq "$(drv text "$dialog" "$CHOOSER_FILE_TYPE")" "Video for Windows" "the video chooser's file type"
  pick_file "$dialog" "$1"
  wait_main_and_pane
}

# The main window once it shows, and its video pane once the pane's playbar
# is there: Wine's pane adds its buttons a moment after the window shows.
# Sets MAIN and PANE; false (after a failed check) when one does not come.
wait_main_and_pane() {
  MAIN=$(wait_main_window 10000) || { fail "the main window never showed"; return 1; }
  PANE=$(find_pane "$MAIN")
  [ -n "$PANE" ] || { fail "no video pane in the main window"; return 1; }
  # The pane makes its playbar's controls one after the other: Play alone
  # may be there while the trackbar is still to come.
  wait_until 5 has_playbar "$PANE" || { fail "no whole playbar in the pane (Play, Menu, trackbar)"; return 1; }
}


# The screen point, below the pane, where a user clicks on the main window,
# and the screen area of the strip's text ("x y w h") in which red is looked for.
strip_geometry() {
  local g pane_bottom
  g=($(client_geometry "$MAIN"))
  pane_bottom=$(drv children "$MAIN" | awk -F'\t' '$2 == "MCIWndClass" { split($5, r, " "); print r[4]; exit }')
  CLICK_X=$((g[2] + g[0] - 30))
  CLICK_Y=$(((pane_bottom + g[3] + g[1]) / 2))
  # From the playbar's top (no pure red there) to the client area's bottom.
  local play=($(child_rect "$PANE" "$PLAYBAR_PLAY"))
  STRIP_AREA="${g[2]} ${play[1]} ${g[0]} $((g[3] + g[1] - play[1]))"
}

# Screenshots until the strip shows red (WANT=red) or none (WANT=none), for
# at most a second, so that a slow machine is given time to draw; prints the
# red pixels of the last one ("count minx maxx", or "0").
strip_red_when() {  # WANT NAME
  local i red
  for i in 1 2 3 4 5; do
    red=$(red_pixels "$(shot "$2")" $STRIP_AREA)
    if [ "$1" = red ] && [ "$red" != 0 ]; then break; fi
    if [ "$1" = none ] && [ "$red" = 0 ]; then break; fi
    sleep 0.2
  done
  echo "$red"
}

# The click log's lines as "press release" pairs, checked for shape once it
# holds that many lines (or after 3 s).
check_click_log() {  # PATH LINES
  local log lines
  # The last click's line lands once the program has taken the release.
  wait_until 3 has_lines "$1" "$2"
  log=$(read_text_file "$1")
  lines=$(printf '%s\n' "$log" | grep -c . || true)
  check_eq "$lines" "$2" "lines in the click log"
  if printf '%s\n' "$log" | grep -qvE '^-?[0-9]+ -?[0-9]+$'; then
    fail "a click-log line is not 'press release': $(printf '%s' "$log" | tr '\n' '|')"
  fi
  check_eq "$(tail -c 2 "$1" | od -An -tx1 | tr -d ' \n')" "0d0a" "the click log's last line end"
}

# The strip as it shows now: the client area below the pane, as a PNG.
strip_picture() {  # NAME -> path
  local whole g pane_bottom
  whole=$(shot "$1")
  g=($(client_geometry "$MAIN"))
  pane_bottom=$(drv children "$MAIN" | awk -F'\t' '$2 == "MCIWndClass" { split($5, r, " "); print r[4]; exit }')
  # Down to the status bar, whose time and frame move on their own.
  local foot
  foot=$(drv children "$MAIN" | awk -F'\t' '$2 == "msctls_statusbar32" { split($5, r, " "); print r[2]; exit }')
  [ -n "$foot" ] || foot=$((g[3] + g[1]))
  convert "$whole" -crop "${g[0]}x$((foot - pane_bottom))+${g[2]}+${pane_bottom}" +repage "${whole%.png}-strip.png"
  printf '%s' "${whole%.png}-strip.png"
}

# Whether the strip shows now the very pixels of that picture.
strip_shows() {  # PNG NAME
  [ "$(pixels_apart "$1" "$(strip_picture "$2")")" = 0 ]
}

# The strip once it holds still: two pictures in a row alike (or the last of
# three seconds of pictures); prints its path.
strip_settled() {  # NAME
  local last now i
  last=$(strip_picture "$1")
  for i in $(seq 10); do
    now=$(strip_picture "$1")
    [ "$(pixels_apart "$last" "$now")" = 0 ] && break
    last=$now
  done
  printf '%s' "$now"
}

# Number of pixels in which two pictures differ.
pixels_apart() {  # PNG PNG
  compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1
}

# The number of complete records in a click log file.
records_in() {  # PATH
  grep -c $'\r$' "$1" || true
}

# Frames never go back: each press no later than its release, each record
# no earlier than the one before.
check_frames_rise() {  # PATH
  local order
  order=$(read_text_file "$1" | awk '
    { if ($1 > $2) print "press after release on line " NR
      if (NR > 1 && $1 < last) print "line " NR " starts before the line above ends"
      last = $2 }')
  check_eq "$order" "" "order of the frames in the click log"
}

# Plays the video with a real click on the pane's Play button, which then
# has the keyboard focus, and waits until the position moves.
play_with_button() {
  click_play
  local i
  for i in $(seq 30); do
    [ "$(pane_position "$PANE")" -gt 0 ] && return 0
    sleep 0.1
  done
  fail "the video did not play after a click on Play"
  return 1
}


# --- clicks and keys ---------------------------------------------------

# A real click at a screen point.  No --sync: it waits for a motion that
# never comes when the pointer is already there.
click_point() {  # SX SY
  xdotool mousemove "$1" "$2" sleep 0.05 click 1
}

# A real click on the playbar's Play button (Pause while the video plays).
click_play() {
  click_point $(rect_centre "$(child_rect "$PANE" "$PLAYBAR_PLAY")")
}

# One press and release of the left button on the main window, below the pane.
click_once() {
  xdotool mousemove "$CLICK_X" "$CLICK_Y" sleep 0.05 mousedown 1 sleep 0.12 mouseup 1 sleep 0.12
}

# A real double-click at a point of a window's client area.
double_click_client() {  # HWND X Y
  local g=($(client_geometry "$1"))
  xdotool mousemove $((g[2] + $2)) $((g[3] + $3)) sleep 0.05 click --repeat 2 --delay 80 1
}

clicks() {  # N
  local i
  for i in $(seq "$1"); do click_once; done
}

# One press and release of the space bar, held as long as click_once holds
# the button.
tap_space() {
  xdotool keydown space sleep 0.12 keyup space sleep 0.12
}


# --- the menu, dialogs and messages ------------------------------------

# Where each drop-down's title sits on the menu bar, in pixels right of the
# client area's left edge (Wine's menu font in the suite's prefix).
menu_title_offset() {  # TITLE
  case $1 in
    Fichier) echo 20 ;;
    Configuration) echo 85 ;;
    Aide) echo 147 ;;
  esac
}

# Opens a drop-down with a real click on its title, then picks the item with
# the keys a user would press: its access key, or the arrows and Enter for
# "Génerer !" and "Générer à partir de...", which have none.
choose_menu() {  # TITLE KEY...
  local title=$1
  shift
  local g=($(client_geometry "$MAIN")) popup
  local x=$((g[2] + $(menu_title_offset "$title")))
  # Wine may take a click on the bar just after a dialog has closed as the
  # one that gives the window back its activation; a user clicks again.
  # Not too soon: a second click on a title whose drop-down is still on its
  # way (a loaded machine, and the driver's own start counts in the wait)
  # closes it again.
  local try
  for try in 1 2 3; do
    click_point "$x" $((g[3] - 10))
    popup=$(drv wait '#32768' - 4000) && break
  done
  [ -n "$popup" ] || { fail "the menu '$title' did not drop down"; return 1; }
  # The drop-down opens under its title: its left edge just left of the click.
  local left
  left=$(drv find '#32768' - | awk -F'\t' -v h="$popup" '$1 == h { split($5, r, " "); print r[1] }')
  if ! [ "$left" -le "$x" ] 2>/dev/null || ! [ "$left" -ge $((x - 45)) ]; then
    fail "the drop-down for '$title' opened at x $left, not under x $x"
    xdotool key Escape Escape
    return 1
  fi
  xdotool key --delay 60 "$@"
}

menu_restart() { choose_menu Fichier r; }
menu_generate() { choose_menu Fichier Down Down Return; }
menu_generate_from() { choose_menu Fichier Down Down Down Return; }
menu_quit() { choose_menu Fichier q; }
menu_lyrics_file() { choose_menu Configuration e; }
menu_click_log_name() { choose_menu Configuration i; }
menu_subtitle_name() { choose_menu Configuration s; }
menu_about() { choose_menu Aide p; }

# The dialog of a top-level window by its caption, once it shows.
wait_dialog() {  # CAPTION [MS]
  local limit=$(( ${2:-5000} / 100 )) i line
  for i in $(seq "$limit"); do
    line=$(drv find '#32770' - | awk -F'\t' -v c="$1" '$3 == c && $4 == 1 { print $1; exit }')
    [ -n "$line" ] && { printf '%s' "$line"; return 0; }
    sleep 0.1
  done
  return 1
}

dialog_shown() {  # CAPTION -> 1 or 0
  drv find '#32770' - | awk -F'\t' -v c="$1" '$3 == c && $4 == 1 { n = 1 } END { print n + 0 }'
}

# Answers every message box that comes, one after the other; sets MESSAGES
# to their "caption: text" lines.
answer_messages() {  # FIRST_WAIT_MS
  MESSAGES=()
  local wait=$1
  while wait_message_box "$wait"; do
    MESSAGES+=("$MESSAGE_CAPTION: $MESSAGE_TEXT")
    press_message_ok "a message box" || return
    wait=700
  done
}

# The message box of wait_message_box: its caption and text, and its owner
# (MAIN, or 0 for none).
check_message() {  # CAPTION TEXT OWNER WHAT
  check_eq "$MESSAGE_CAPTION: $MESSAGE_TEXT" "$1: $2" "$4"
  check_eq "$(drv owner "$MESSAGE_BOX")" "$3" "owner of $4"
}

# Waits for the message, checks it, presses OK.
expect_message() {  # CAPTION TEXT OWNER WHAT
  wait_message_box 8000 || { fail "no message: $4"; return 1; }
  check_message "$@"
  press_message_ok "$4"
}

# In the file-name dialog: the edit field's text is replaced as a user does
# it (click, End, Shift+Home, typing), looked at, then Enter, which is OK.
# Typing is tried again when a key was lost on the way.
type_in_name_dialog() {  # DIALOG TEXT WHAT
  local attempt
  click_point $(rect_centre "$(child_rect "$1" "$IDC_FILE_NAME")")
  for attempt in 1 2 3; do
    xdotool key End shift+Home
    xdotool type --delay 15 "$2"
    [ "$(drv text "$1" "$IDC_FILE_NAME")" = "$2" ] && break
  done
  check_eq "$(drv text "$1" "$IDC_FILE_NAME")" "$2" "name typed in $3"
  xdotool key Return
  drv wait-gone "$1" 3000 || fail "$3 stayed after Enter"
}

# In the file-name dialog of the menu item, the name typed as it is given
# (not as a Windows form of a Unix path), then Enter.
name_file() {  # MENU_FUNCTION DIALOG_CAPTION TEXT
  local dialog
  "$1" || return 1
  dialog=$(wait_dialog "$2") || { fail "no dialog '$2'"; return 1; }
  type_in_name_dialog "$dialog" "$3" "the dialog '$2'"
}

name_click_log() { name_file menu_click_log_name "Nom du fichier intermediaire" "$1"; }
name_subtitle_file() { name_file menu_subtitle_name "Nom du fichier de sortie" "$1"; }

close_normally() {
  click_point $(drv close-box "$MAIN")
  wait_exit 10
  check_eq "$APP_EXIT" "0" "exit code after the close box"
}


# --- the files written -------------------------------------------------

# Waits until the file exists and has stopped growing.
wait_for_file() {  # PATH [SECONDS]
  local limit=$(( ${2:-10} * 10 )) i=0 size=-1
  while :; do
    if [ -f "$1" ] && [ "$(stat -c %s "$1")" = "$size" ]; then return 0; fi
    [ -f "$1" ] && size=$(stat -c %s "$1")
    i=$((i + 1))
    [ $i -gt $limit ] && return 1
    sleep 0.1
  done
}

# What zarbel-gen writes from copies of these two files, as the reference.
reference_subtitles() {  # LYRICS CLICKLOG OUT
  [ -x "$ZARBEL_GEN" ] || { fail "no zarbel-gen at $ZARBEL_GEN"; return 1; }
  cp "$1" "$E2E_WORK/ref-lyrics"
  cp "$2" "$E2E_WORK/ref-clicks"
  "$ZARBEL_GEN" "$E2E_WORK/ref-lyrics" "$E2E_WORK/ref-clicks" "$3" 2>/dev/null
}

# The subtitle file equals what zarbel-gen writes from the same two files.
check_same_as_generator() {  # SUBTITLES LYRICS CLICKLOG WHAT
  local ref="$E2E_WORK/ref-$(basename "$1")"
  rm -f "$ref"
  reference_subtitles "$2" "$3" "$ref"
  if [ ! -s "$ref" ]; then fail "$4: zarbel-gen wrote nothing"; return; fi
  cmp -s "$1" "$ref" || fail "$4: differs from zarbel-gen's: $(diff <(od -c "$1") <(od -c "$ref") | head -n 6 | tr '\n' '|')"
}

# "Génerer !", then every message answered; false when no subtitle file comes.
generate_quietly() {  # PATH WHAT
  rm -f "$1"
  menu_generate || return 1
  wait_for_file "$1" 10 || { fail "no subtitle file: $2"; return 1; }
  answer_messages 600
  check_eq "${#MESSAGES[@]}" "0" "messages: $2 (${MESSAGES[*]:-})"
}


# --- the playbar -------------------------------------------------------

# Waits until the position passes a frame; prints the last one read.
wait_position_above() {  # PANE FRAME SECONDS
  local i frame=0
  for i in $(seq $(( $3 * 10 ))); do
    frame=$(pane_position "$1")
    [ "$frame" -gt "$2" ] && break
    sleep 0.1
  done
  echo "$frame"
}

# Drags the trackbar's thumb to a screen x and lets it go; the seek lands a
# moment later, which the caller waits for.
drag_thumb_to() {  # TRACKBAR X
  local thumb=($(drv rect "$1" "$TBM_GETTHUMBRECT" 0))
  local y=$(((thumb[1] + thumb[3]) / 2))
  mouse_to $(((thumb[0] + thumb[2]) / 2)) "$y"
  mouse_down
  mouse_to $(( ($2 + (thumb[0] + thumb[2]) / 2) / 2 )) "$y"
  mouse_to "$2" "$y"
  sleep 0.1
  mouse_up
}

# The sound panel (ui/sound_panel.h): its class and the client height it adds
# under the strip when it is on (120 pixels and a 4-pixel gap).
SOUND_PANEL_CLASS=ZarbelSon
SOUND_PANEL_ROOM=124

# --- the status bar ------------------------------------------------------

# The height of the main window's status bar, by which the window grows
# under the strip (0 when there is none).
status_bar_height() {
  drv children "$MAIN" | awk -F'\t' '$2 == "msctls_statusbar32" { split($5, r, " "); h = r[4] - r[2]; exit }
                                      END { print h + 0 }'
}

# The status bar of the main window, and the text of one of its parts (0 the
# syllable to tap, 1 time and frame, 2 the state, 3 the last thing done) in
# the status bar that STATUS names.
status_bar() {
  drv children "$MAIN" | awk -F'\t' '$2 == "msctls_statusbar32" { print $1; exit }'
}

status_part() {  # PART
  drv_utf8 status-text "$STATUS" "$1"
}

# Whether the pane holds all three controls of its playbar.
has_playbar() {  # PANE
  [ "$(drv children "$1" | awk -F'\t' -v a="$PLAYBAR_PLAY" -v b="$PLAYBAR_MENU" -v c="$PLAYBAR_TRACKBAR" \
    '$3 == a || $3 == b || $3 == c { seen[$3] = 1 } END { print length(seen) }')" = 3 ]
}
