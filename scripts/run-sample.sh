#!/usr/bin/env bash
# Builds Zarbel.exe and starts it under Wine on the bundled sample: the
# sample song as "Zarbel.in" beside the program, and a sample AVI in the same
# folder, ready to be picked in the chooser that opens first.
#
# Everything lands in run/sample/ (program, lyrics, video, the click log and
# Zarbel.ini the program writes) and run/wineprefix/ (a Wine prefix of its
# own).  The window shows on $DISPLAY when it is set; otherwise the script
# starts a virtual display of its own and says how to look at it.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"

scripts/install-deps.sh

cmake --preset windows >/dev/null
cmake --build --preset windows

RUN="$ROOT/run/sample"
mkdir -p "$RUN"
cp build/windows/Zarbel.exe "$RUN/Zarbel.exe"
cp samples/sample.txt "$RUN/Zarbel.in"
if [ ! -s "$RUN/sample.avi" ]; then
  samples/make-sample-avi.sh "$RUN/sample.avi"
fi

export WINEPREFIX="$ROOT/run/wineprefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# shellcheck source=scripts/wine-session.sh
source "$ROOT/scripts/wine-session.sh"
own_display_if_none 1024x768
prepare_prefix
# Without a window manager Wine must place its windows itself, or every
# hide and close stalls and no window gets the focus.
if [ -n "$OWN_DISPLAY" ]; then managed=N; else managed=Y; fi
"${WINE_LOCALE[@]}" wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d "$managed" /f >/dev/null 2>&1

echo "Starting $RUN/Zarbel.exe: pick sample.avi in the chooser, play it with the"
echo "pane's Play button and click on the window for every syllable."
cd "$RUN"
status=0
"${WINE_LOCALE[@]}" wine "$RUN/Zarbel.exe" || status=$?
echo "Zarbel ended with exit code $status; its click log is $RUN/Zarbel.frm."
exit "$status"
