#!/usr/bin/env bash
# The WebVTT export in a real browser: headless Chromium plays a page with a
# <video> and its <track>, and at two moments of a line the sung syllables
# have the past style (red) and the rest the future one (white), counted in
# the screenshot's pixels.
#
#   tests/scripts/webvtt-browser-test.sh [ZARBEL_GEN]
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
GEN=${1:-$ROOT/build/native/zarbel-gen}
BROWSER=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$BROWSER" ] || ! command -v ffmpeg >/dev/null || ! command -v convert >/dev/null; then
  echo "chromium, ffmpeg or ImageMagick is missing: skipped"
  echo "0 passed, 0 failed"
  exit 0
fi
WORK=$(mktemp -d "${TMPDIR:-/tmp}/webvtt-test.XXXXXX")
trap 'rm -rf -- "$WORK"' EXIT
PASSED=0 FAILED=0
pass() { PASSED=$((PASSED + 1)); }
fail() { FAILED=$((FAILED + 1)); echo "FAIL: $*" >&2; }

cd "$WORK" || exit 1
ffmpeg -nostdin -loglevel error -y -f lavfi -i color=c=0x303030:size=640x360:rate=25 -t 12 \
  -c:v libvpx -b:v 200k clip.webm || { echo "cannot make the video"; echo "0 passed, 1 failed"; exit 1; }
# At 25 fps: "Laaaaa " sung from 2.4 s, "sooo" from 4.48 s, "leil" from 5.64 s.
printf '&Laaaaa &sooo&leil\r\n' > song.txt
printf '60 110\r\n112 140\r\n141 170\r\n' > song.frm
"$GEN" --fps 25 song.txt song.frm song.vtt || { echo "zarbel-gen failed"; echo "0 passed, 1 failed"; exit 1; }
cat > page.html <<'HTML'
<!doctype html><html><body style="margin:0;background:#000">
<video id="v" width="640" height="360" muted preload="auto" src="clip.webm">
<track default kind="subtitles" srclang="fr" src="song.vtt">
</video>
<script>
const v = document.getElementById('v');
v.textTracks[0].mode = 'showing';
v.addEventListener('loadeddata', () => { v.currentTime = parseFloat(location.hash.slice(1)); });
</script></body></html>
HTML

# Red and white pixels of the page at a time of the video.
pixels_at() {  # SECONDS -> "RED WHITE"
  rm -f shot.png
  timeout 60 "$BROWSER" --headless=new --no-sandbox --disable-gpu --hide-scrollbars --mute-audio \
    --allow-file-access-from-files --virtual-time-budget=4000 --window-size=640,360 \
    --screenshot="$WORK/shot.png" "file://$WORK/page.html#$1" >/dev/null 2>&1
  [ -s shot.png ] || { echo "0 0"; return; }
  cp shot.png "shot-$1.png"
  convert shot.png -depth 8 rgb:- | od -An -v -tu1 -w3 |
    awk '$1 > 180 && $2 < 80 && $3 < 80 { r++ } $1 > 220 && $2 > 220 && $3 > 220 { w++ } END { print r + 0, w + 0 }'
}

read -r red1 white1 <<<"$(pixels_at 3.0)"   # "Laaaaa " past, "sooo" and "leil" future
read -r red2 white2 <<<"$(pixels_at 5.0)"   # "Laaaaa sooo" past, "leil" future
read -r red0 white0 <<<"$(pixels_at 1.0)"   # shown ahead: all future
echo "red/white pixels at 1.0 s: $red0/$white0, at 3.0 s: $red1/$white1, at 5.0 s: $red2/$white2"
[ "$white0" -gt 0 ] && pass || fail "the line is not shown ahead of its first syllable"
[ "$red0" -eq 0 ] && pass || fail "red before anything is sung ($red0 pixels)"
{ [ "$red1" -gt 0 ] && [ "$white1" -gt 0 ]; } && pass || fail "at 3.0 s the past and future styles are not both there"
[ "$red2" -gt $((red1 + red1 / 4)) ] && pass || fail "the past style does not grow from 3.0 s to 5.0 s ($red1 -> $red2)"
[ "$white2" -lt "$white1" ] && pass || fail "the future style does not shrink from 3.0 s to 5.0 s ($white1 -> $white2)"
echo "$PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
