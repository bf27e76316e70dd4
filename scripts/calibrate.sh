#!/usr/bin/env bash
# Measures the user's own reaction time: makes the calibration song, starts
# Zarbel.exe under Wine on it as time-song.sh does, and keeps the offsets the
# program measured for every song folder time-song.sh makes.
#
#   scripts/calibrate.sh [FOLDER]
#
# FOLDER (default run/calibration) receives the song and the program.  In
# the program: pick calibration.avi, press Play, hold the space bar (or the
# mouse button) for as long as each beep sounds and the picture is white,
# then Configuration > "Mesurer mon temps de réaction" and "Yes" to keep the
# lags as offsets, and close the window.  Exit code: 2 for a usage error,
# 1 when nothing was kept, else 0.
#
# ZARBEL_EXE names a Zarbel.exe to use instead of building one; DISPLAY and
# WINEPREFIX are honoured when set.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
ME=calibrate

die() {  # CODE MESSAGE
  echo "$ME: $2" >&2
  exit "$1"
}

case ${1:-} in
  -h|--help) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  -*) die 2 "unknown option: $1 (usage: scripts/calibrate.sh [FOLDER])" ;;
esac
[ $# -le 1 ] || die 2 "usage: scripts/calibrate.sh [FOLDER]"
for tool in ffmpeg wine; do
  command -v "$tool" >/dev/null || die 2 "$tool is missing: run scripts/install-deps.sh first"
done
if [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb >/dev/null || die 2 "no DISPLAY and no Xvfb: run scripts/install-deps.sh first"
fi
FOLDER=${1:-$ROOT/run/calibration}
if [ -e "$FOLDER" ] && [ ! -d "$FOLDER" ]; then die 2 "the folder is a file: $FOLDER"; fi
mkdir -p "$FOLDER" || die 1 "cannot make the folder: $FOLDER"
FOLDER=$(realpath "$FOLDER")

if [ ! -s "$FOLDER/calibration.avi" ] || [ ! -s "$FOLDER/calibration.bursts" ] || [ ! -s "$FOLDER/Zarbel.in" ]; then
  echo "Making the calibration song in $FOLDER..."
  bash "$ROOT/scripts/make-calibration-song.sh" "$FOLDER" || exit 1
fi
# shellcheck source=scripts/wine-session.sh
source "$ROOT/scripts/wine-session.sh"
find_program
cp "$EXE" "$FOLDER/Zarbel.exe" || die 1 "cannot copy the program into $FOLDER"
# A measure is kept only when the user says so in this run.
rm -f "$FOLDER/Zarbel.ini"

export WINEPREFIX="${WINEPREFIX:-$ROOT/run/wineprefix}" WINEARCH=${WINEARCH:-win64} WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
# shellcheck source=scripts/user-offsets.sh
source "$ROOT/scripts/user-offsets.sh"
own_display_if_none 1280x1024
prepare_prefix
if [ -n "$OWN_DISPLAY" ]; then
  "${WINE_LOCALE[@]}" wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
fi

echo "Starting $FOLDER/Zarbel.exe: pick calibration.avi, press Play, and hold the space bar"
echo "for as long as each beep sounds (the picture is white) — 24 of them, the first after 4 s."
echo "Then Configuration > \"Mesurer mon temps de réaction\", keep the lags, and close the window."
cd "$FOLDER" || exit 1
status=0
"${WINE_LOCALE[@]}" wine "$FOLDER/Zarbel.exe" 2>"$FOLDER/.wine.log" || status=$?
[ "$status" -eq 0 ] || echo "Zarbel ended with exit code $status (Wine's messages: $FOLDER/.wine.log)."
keep_user_offsets "$FOLDER" || exit 1
