# The sound panel under the strip: tone bursts drawn at the columns of their
# frames, paused and playing; tapped syllables as spans at their frames; its
# processor cost while playing; the one-line note for a sound it cannot read.

# The panel's scale: 100 columns a second, the current frame a third of
# the way across.
SOUND_COLUMNS_PER_SECOND=100
# Tone bursts, a tenth of a second each, starting at these seconds (frames
# at 25 a second: 50, 100, 175).
SOUND_BURSTS="2 4 7"

# A 12-second video, silent but for the bursts, PCM (or MP3) sound.
make_burst_video() {  # PATH AUDIO_CODEC
  [ -s "$1" ] && return
  mkdir -p "$(dirname "$1")"
  local on="" b
  for b in $SOUND_BURSTS; do on="$on+between(t,$b,$b+0.1)"; done
  ffmpeg -loglevel error -y -f lavfi -i "testsrc=size=320x240:rate=25" \
    -f lavfi -i "aevalsrc='(0${on})*0.9*sin(2*PI*440*t)':s=44100:d=12" \
    -t 12 -c:v msvideo1 -pix_fmt rgb555le -c:a "$2" "$1"
}

# A song folder with the panel switched on in Zarbel.ini.
new_sound_app() {  # NAME
  new_app_dir "$1"
  write_text_file "$APP_DIR/Zarbel.in" "&un &deux &trois &quatre"
  write_text_file "$APP_DIR/Zarbel.ini" "[sound]
panel=1"
}

# The panel's screen rectangle "left top right bottom"; PANEL set to it.
find_sound_panel() {
  PANEL=($(drv children "$MAIN" | awk -F'\t' -v c="$SOUND_PANEL_CLASS" '$2 == c { print $5; exit }'))
  [ ${#PANEL[@]} -eq 4 ]
}

sound_seek() {  # FRAME
  drv send "$PANE" "$MCI_SEEK" 0 "$1" >/dev/null
  wait_until 3 test "$(pane_position "$PANE")" = "$1" || fail "the video did not go to frame $1"
}

# The screen columns of the panel where the waveform is tall (a burst):
# runs of them as "first last" lines.
tall_wave_runs() {  # PNG
  local w=$((PANEL[2] - PANEL[0])) h=$((PANEL[3] - PANEL[1]))
  convert "$1" -crop "${w}x${h}+${PANEL[0]}+${PANEL[1]}" +repage txt:- |
    awk -F'[,: ]+' -v ox="${PANEL[0]}" '/#50C878/ { n[$1]++ }
      END { for (x in n) if (n[x] >= 30) print x + ox }' | sort -n |
    awk 'NR == 1 { a = $1; b = $1; next } $1 == b + 1 { b = $1; next } { print a, b; a = $1; b = $1 } END { if (NR) print a, b }'
}

# Where the panel draws a frame, on the screen, when the video is at current.
frame_column() {  # FRAME CURRENT
  local w=$((PANEL[2] - PANEL[0]))
  # floor((frame - current) * 100 / 25), exactly as for any whole rate.
  local d=$((($1 - $2) * SOUND_COLUMNS_PER_SECOND))
  local off=$(( d >= 0 ? d / 25 : -((-d + 24) / 25) ))
  echo $((PANEL[0] + w / 3 + off))
}

# Every burst that should be in sight is drawn where its frames are, to a
# column; none is drawn anywhere else.
check_bursts_at() {  # PNG CURRENT WHAT
  local runs b want found run
  runs=$(tall_wave_runs "$1")
  [ -n "$runs" ] || { fail "$3: no burst drawn"; return; }
  for b in $SOUND_BURSTS; do
    want=$(frame_column $((b * 25)) "$2")
    [ "$want" -ge "${PANEL[0]}" ] && [ "$want" -lt "${PANEL[2]}" ] || continue
    found=$(printf '%s\n' "$runs" | awk -v x="$want" '$1 >= x - 1 && $1 <= x + 1 { print $1 " " $2 }')
    check_ne "$found" "" "$3: the burst at ${b} s starts at column $want (runs: $(printf '%s' "$runs" | tr '\n' ','))"
  done
  local count expected=0
  for b in $SOUND_BURSTS; do
    want=$(frame_column $((b * 25)) "$2")
    if [ "$want" -ge "${PANEL[0]}" ] && [ "$want" -lt $((PANEL[2] - 2)) ]; then expected=$((expected + 1)); fi
  done
  count=$(printf '%s\n' "$runs" | grep -c .)
  check_eq "$count" "$expected" "$3: bursts drawn"
}

# The program on the burst video with the panel on, the panel found.
open_burst_app() {  # NAME AUDIO_CODEC
  local video="$E2E_WORK/videos/bursts-$2.avi"
  make_burst_video "$video" "$2"
  new_sound_app "$1"
  open_with_video "$video" || return 1
  find_sound_panel || { fail "no sound panel in the window"; return 1; }
}

sound_panel_bursts() {
  local at png
  open_burst_app sound_bursts pcm_s16le || return
  note "panel at ${PANEL[*]}"
  check_eq "$((PANEL[3] - PANEL[1] + 4))" "$SOUND_PANEL_ROOM" "the panel's height and its gap"
  for at in 40 95 160; do
    sound_seek "$at"
    # Until the peaks are read and the panel follows the seek.
    wait_until 5 test -n "$(tall_wave_runs "$(shot "paused-$at")")"
    png=$(shot "paused-at-$at")
    check_bursts_at "$png" "$at" "paused at frame $at"
  done
  # Playing: each screenshot against the frame the pane gives just after it.
  sound_seek 30
  play_with_button || return
  local i before after
  for i in 1 2 3; do
    before=$(pane_position "$PANE")
    png=$(shot "playing-$i")
    after=$(pane_position "$PANE")
    # The picture is of a frame between the two readings; judged at both
    # ends, a burst must be within their span of columns.
    local runs b want lo hi ok
    runs=$(tall_wave_runs "$png")
    for b in $SOUND_BURSTS; do
      hi=$(frame_column $((b * 25)) "$before")
      lo=$(frame_column $((b * 25)) "$after")
      [ "$lo" -ge "${PANEL[0]}" ] && [ "$hi" -lt $((PANEL[2] - 2)) ] || continue
      ok=$(printf '%s\n' "$runs" | awk -v lo="$((lo - 4))" -v hi="$((hi + 4))" '$1 >= lo && $1 <= hi { print "y" }')
      check_eq "$ok" "y" "playing between frames $before and $after: the burst at ${b} s within columns $lo..$hi (runs: $(printf '%s' "$runs" | tr '\n' ','))"
    done
    sleep 0.7
  done
  click_play
  close_normally
}
scenario "sound panel: tone bursts at the columns of their frames, paused at three places and while playing" sound_panel_bursts

# The screen columns where the spans' band shows a colour: "first last" runs.
colour_runs() {  # PNG COLOUR(#RRGGBB) TOP HEIGHT
  local w=$((PANEL[2] - PANEL[0]))
  convert "$1" -crop "${w}x${4}+${PANEL[0]}+${3}" +repage txt:- |
    awk -F'[,: ]+' -v ox="${PANEL[0]}" -v c="$2" '$0 ~ c { n[$1]++ } END { for (x in n) print x + ox }' | sort -n |
    awk 'NR == 1 { a = $1; b = $1; next } $1 == b + 1 { b = $1; next } { print a, b; a = $1; b = $1 } END { if (NR) print a, b }'
}

# From 1 s on, three syllables tapped with real clicks, each held a little
# longer, with a gap between them; the video then paused.
tap_three_syllables() {
  strip_geometry
  sound_seek 25
  play_with_button || return 1
  local i
  for i in 1 2 3; do
    xdotool mousemove "$CLICK_X" "$CLICK_Y" sleep 0.05 mousedown 1 sleep "0.$((i + 2))" mouseup 1 sleep 0.3
  done
  click_play
  wait_until 5 has_lines "$APP_DIR/Zarbel.frm" 3 || { fail "the three taps are not in the log"; return 1; }
}

sound_panel_spans() {
  local png
  open_burst_app sound_spans pcm_s16le || return
  tap_three_syllables || return
  local log
  log=$(tr -d '\r' <"$APP_DIR/Zarbel.frm")
  check_eq "$(printf '%s\n' "$log" | grep -c .)" 3 "records in the click log"
  # Seen from just after the first press, all three in sight.
  local first
  first=$(printf '%s\n' "$log" | head -n1 | cut -d' ' -f1)
  sound_seek $((first + 8))
  # The spans' band: under the waveform, above the ticks (panel bottom - 32 .. - 14).
  local top=$((PANEL[3] - 32)) runs press release want_lo want_hi
  wait_until 5 test -n "$(colour_runs "$(shot spans-wait)" '#466EC8' "$top" 16)"
  png=$(shot spans)
  runs=$(colour_runs "$png" '#466EC8' "$top" 16)
  note "spans drawn at columns: $(printf '%s' "$runs" | tr '\n' ',') for records $(printf '%s' "$log" | tr '\n' ',')"
  check_eq "$(printf '%s\n' "$runs" | grep -c .)" 3 "spans drawn"
  local i=0
  while read -r press release; do
    i=$((i + 1))
    want_lo=$(frame_column "$press" $((first + 8)))
    want_hi=$(($(frame_column "$release" $((first + 8))) - 1))
    check_eq "$(printf '%s\n' "$runs" | sed -n "${i}p")" "$want_lo $want_hi" "span $i (frames $press to $release)"
  done <<<"$log"
  close_normally
}
scenario "sound panel: three tapped syllables as spans at the columns of their press and release frames" sound_panel_spans

sound_panel_mp3_note() {
  local png
  open_burst_app sound_mp3 libmp3lame || return
  local w=$((PANEL[2] - PANEL[0]))
  # The note is grey text at the panel's top left; no waveform anywhere.
  text_pixels() { convert "$1" -crop "${w}x20+${PANEL[0]}+${PANEL[1]}" +repage txt:- | grep -c '#969696' || true; }
  wait_until 5 test "$(text_pixels "$(shot mp3-wait)")" -gt 0
  png=$(shot mp3)
  check_gt "$(text_pixels "$png")" 20 "the note's text in the panel"
  check_eq "$(convert "$png" -crop "${w}x$((PANEL[3] - PANEL[1]))+${PANEL[0]}+${PANEL[1]}" +repage txt:- | grep -c '#50C878' || true)" 0 "waveform pixels"
  check_eq "$(dialog_shown Zarbel)" 0 "a message box"
  close_normally
}
scenario "sound panel: an AVI with MP3 sound shows the one-line note, no message box" sound_panel_mp3_note

# The program's own process under Wine: the one running APP_DIR's
# Zarbel.exe that is not the shell which started it.
program_pid() {
  local pid
  for pid in $(pgrep -f "Zarbel\.exe" 2>/dev/null); do
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = bash ] && continue
    tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q "sound_cpu_" || continue
    echo "$pid"
    return
  done
}

# Its processor time (user + system, in clock ticks) so far.
program_ticks() {  # PID
  awk '{ print $14 + $15 }' "/proc/$1/stat"
}

# Processor ticks of 20 s of playback, the panel on (1) or off (0).
playback_ticks() {  # ON
  local video="$E2E_WORK/videos/bursts-long.avi" t0 t1
  make_burst_video_long "$video"
  new_sound_app "sound_cpu_$1"
  write_text_file "$APP_DIR/Zarbel.ini" "[sound]
panel=$1"
  open_with_video "$video" >&2 || return
  play_with_button >&2 || return
  local pid
  pid=$(program_pid)
  [ -n "$pid" ] || { fail "the program's process not found" >&2; echo 0; return; }
  t0=$(program_ticks "$pid")
  sleep 20
  t1=$(program_ticks "$pid")
  click_play
  close_normally >&2
  echo $((t1 - t0))
}

make_burst_video_long() {  # PATH
  [ -s "$1" ] && return
  mkdir -p "$(dirname "$1")"
  ffmpeg -loglevel error -y -f lavfi -i "testsrc=size=320x240:rate=25" \
    -f lavfi -i "aevalsrc='0.5*sin(2*PI*440*t)*lt(mod(t,5),0.1)':s=44100:d=24" \
    -t 24 -c:v msvideo1 -pix_fmt rgb555le -c:a pcm_s16le "$1"
}

sound_panel_processor_time() {
  local off on
  off=$(playback_ticks 0)
  on=$(playback_ticks 1)
  note "processor ticks over 20 s of playback: panel off $off, on $on"
  check_gt "$off" 0 "ticks measured with the panel off"
  # on <= 1.5 x off
  check_eq "$(( on * 2 <= off * 3 ))" 1 "panel on ($on ticks) within 1.5 times off ($off ticks)"
}
scenario "sound panel: 20 s of playback with the panel on take at most 1.5 times the processor time of playback with it off" sound_panel_processor_time

# A key to the main window, once it has taken it.
sound_key() {  # KEY...
  xdotool key --delay 120 "$@"
  wait_handled "$MAIN"
}

# Waits until the click log on disk reads as expected; fails naming WHAT.
sound_log_becomes() {  # EXPECTED WHAT
  local i
  for i in $(seq 30); do
    [ "$(tr -d '\r' <"$APP_DIR/Zarbel.frm")" = "$1" ] && return 0
    sleep 0.1
  done
  check_eq "$(tr -d '\r' <"$APP_DIR/Zarbel.frm" | tr '\n' '|')" "$(printf '%s' "$1" | tr '\n' '|')" "$2"
}

# A real drag on the panel, from a column to another, in the spans' band.
panel_drag() {  # FROM_X TO_X
  local y=$((PANEL[3] - 24))
  mouse_to "$1" "$y"
  xdotool mousedown 1 sleep 0.1 mousemove --sync "$(( ($1 + $2) / 2 ))" "$y" sleep 0.1 \
    mousemove --sync "$2" "$y" sleep 0.1 mouseup 1
  wait_handled "$MAIN"
}

# In review, the panel edits: a click on the sound seeks there, a click on a
# span selects it, dragging an end by two frames' columns moves that press or
# release by 2 in the log, and undo puts each back.
sound_panel_edits_in_review() {
  open_burst_app sound_edits pcm_s16le || return
  tap_three_syllables || return
  local log
  log=$(tr -d '\r' <"$APP_DIR/Zarbel.frm")
  local r=($log)  # press1 release1 press2 release2 press3 release3
  note "taps: $(printf '%s' "$log" | tr '\n' ',')"
  sound_key F2
  # All three spans in sight: the panel shows a second before the playhead
  # and two after.
  sound_seek $((r[0] + 8))

  # A click on the waveform seeks to the frame under it.
  local current target x
  current=$(pane_position "$PANE")
  target=$((current + 10))
  x=$(frame_column "$target" "$current")
  click_at "$x" $((PANEL[1] + 20))
  wait_until 3 test "$(pane_position "$PANE")" = "$target" ||
    check_eq "$(pane_position "$PANE")" "$target" "the frame after a click on the sound at column $x"

  # Record 2's press dragged two frames later (4 columns a frame at 25).
  current=$(pane_position "$PANE")
  x=$(frame_column "${r[2]}" "$current")
  panel_drag "$x" $((x + 8))
  local moved
  moved=$(printf '%s\n' "$log" | awk 'NR == 2 { $1 += 2 } { print $1, $2 }')
  sound_log_becomes "$moved" "the log after dragging record 2's press two frames on"
  sound_key ctrl+z
  sound_log_becomes "$log" "the log after undo"
  # Grabbed two columns left of its line (in the frame before), let go two
  # frames on: the press lands on the frame under the pointer.
  current=$(pane_position "$PANE")
  x=$(frame_column "${r[2]}" "$current")
  panel_drag $((x - 2)) $((x + 8))
  sound_log_becomes "$moved" "the log after a drag grabbed beside the line"
  sound_key ctrl+z
  sound_log_becomes "$log" "the log after undo"
  # A click on the line that slips a column moves nothing.
  current=$(pane_position "$PANE")
  x=$(frame_column "${r[2]}" "$current")
  mouse_to "$x" $((PANEL[3] - 24))
  xdotool mousedown 1 sleep 0.1 mousemove --sync $((x - 1)) $((PANEL[3] - 24)) sleep 0.1 mouseup 1
  wait_handled "$MAIN"
  check_eq "$(tr -d '\r' <"$APP_DIR/Zarbel.frm")" "$log" "the log after a click on an end that slipped a column"

  # Record 3's release dragged two frames earlier.
  current=$(pane_position "$PANE")
  x=$(frame_column "${r[5]}" "$current")
  panel_drag "$x" $((x - 8))
  moved=$(printf '%s\n' "$log" | awk 'NR == 3 { $2 -= 2 } { print $1, $2 }')
  sound_log_becomes "$moved" "the log after dragging record 3's release two frames back"
  shot dragged-release >/dev/null
  sound_key ctrl+z
  sound_log_becomes "$log" "the log after the second undo"
  # Let go far right of the window: the end stops at the panel's last column.
  current=$(pane_position "$PANE")
  x=$(frame_column "${r[5]}" "$current")
  local width=$((PANEL[2] - PANEL[0]))
  panel_drag "$x" $((PANEL[2] + 300))
  moved=$(printf '%s\n' "$log" | awk -v f=$((current + (width - 1 - width / 3) / 4)) 'NR == 3 { $2 = f } { print $1, $2 }')
  sound_log_becomes "$moved" "the log after a drag let go outside the window"
  sound_key ctrl+z
  sound_log_becomes "$log" "the log after the third undo"

  # A click on record 1's span selects it: the video at its press, the
  # status bar on it.
  sound_seek $((r[0] + 8))
  x=$(( $(frame_column "${r[0]}" $((r[0] + 8))) + 6 ))
  click_at "$x" $((PANEL[3] - 24))
  wait_until 3 test "$(pane_position "$PANE")" = "${r[0]}" ||
    check_eq "$(pane_position "$PANE")" "${r[0]}" "the frame after a click on record 1's span"
  STATUS=$(status_bar)
  check_eq "$(status_part 0 | sed 's/.* 1 \/ 4 : /1 \/ 4 : /')" "1 / 4 : ${r[0]}-${r[1]}" "the status bar on the selected record"
  close_normally
}
scenario "sound panel in review: a click seeks, a click on a span selects it, dragging an end two frames moves it by 2 in the log, undo puts it back" sound_panel_edits_in_review

# A 12-second video at 25 frames a second whose pictures show their own
# number: ten blocks across the top 48 rows, 32 pixels each, light for a 1,
# the lowest bit on the left; a steady tone, so that the panel draws.
make_counting_video() {  # PATH
  [ -s "$1" ] && return
  mkdir -p "$(dirname "$1")"
  ffmpeg -loglevel error -y -f lavfi \
    -i "nullsrc=size=320x240:rate=25,geq=lum='if(lt(Y,48),255*mod(floor(N/pow(2,floor(X/32))),2),96)':cb=128:cr=128" \
    -f lavfi -i "aevalsrc='0.5*sin(2*PI*440*t)':s=44100:d=12" \
    -t 12 -c:v msvideo1 -pix_fmt rgb555le -c:a pcm_s16le "$1"
}

# The number the pane's picture shows, each change with its host time, for
# MS milliseconds: "number time_us" lines.
picture_clock() {  # MS
  local at
  at=($(to_screen "$PANE" 0 24))
  wine "$DRIVER_EXE" picture-clock "$((at[0]))" "${at[1]}" 32 10 "$1" 2>/dev/null | tr -d '\r'
}

now_us() { printf '%s' "${EPOCHREALTIME/./}"; }

# With the panel on and the video playing, real clicks at odd moments: each
# press and release logged is the frame whose picture was on the screen
# when the button moved, to a frame, or at most one frame's time later (the
# pane's position runs a frame ahead of its picture under Wine, panel on or
# off, and X and Wine take a moment to hand the click over).  The key goes out from an xdotool
# started ahead that sleeps to its moment, so that no process start-up
# comes between the moment and the click.
sound_panel_clicks_match_the_picture() {
  local video="$E2E_WORK/videos/numbered.avi"
  make_counting_video "$video"
  new_sound_app sound_picture
  write_text_file "$APP_DIR/Zarbel.in" "$(printf '&s%d ' $(seq 12))"
  open_with_video "$video" || return
  find_sound_panel || { fail "no sound panel in the window"; return; }
  strip_geometry
  play_with_button || return
  mouse_to "$CLICK_X" "$CLICK_Y"
  local clock="$E2E_WORK/picture-clock.txt"
  picture_clock 7000 >"$clock" &
  local reader=$!
  # Ten clicks, 450 to 650 ms apart, pressed for 110 to 190 ms: at no
  # fixed place within a frame.
  RANDOM=23
  local t=$(( $(now_us) + 800000 )) i down up events=() senders=()
  for i in $(seq 10); do
    down=$t
    up=$((t + 110000 + RANDOM % 80000))
    events+=("$down mousedown" "$up mouseup")
    t=$((up + 340000 + RANDOM % 120000))
  done
  local at action wait_us
  while read -r at action; do
    wait_us=$(( at - 300000 - $(now_us) ))
    (( wait_us > 0 )) && sleep "$((wait_us / 1000000)).$(printf '%06d' $((wait_us % 1000000)))"
    wait_us=$(( at - $(now_us) ))
    (( wait_us < 0 )) && wait_us=0
    xdotool sleep "$((wait_us / 1000000)).$(printf '%06d' $((wait_us % 1000000)))" "$action" 1 &
    senders+=($!)
  done < <(printf '%s\n' "${events[@]}")
  wait "${senders[@]}"
  wait "$reader"
  click_play
  check_click_log "$APP_DIR/Zarbel.frm" 10
  # The numbers read off the screen are the pictures': rising, most by one.
  local readings
  readings=$(awk -F'\t' 'NR > 1 { if ($1 <= last) down++; else if ($1 == last + 1) ones++ } { last = $1; n++ }
    END { printf "%d %d %d", n, ones, down }' "$clock")
  local rd=($readings)
  check_ge "${rd[0]}" 120 "pictures read off the screen over 7 s of playback"
  check_eq "${rd[2]}" 0 "pictures read whose number did not rise"
  check_ge "$((rd[1] * 10))" "$((rd[0] * 8))" "pictures read one on from the last (x10, against 80 %)"
  # Each button movement against the picture on the screen at its moment
  # and one frame's time after (what X and Wine take to hand it over).
  local judged
  judged=$(printf '%s\n' "${events[@]}" | awk -v clock="$clock" -v logfile="$APP_DIR/Zarbel.frm" '
    BEGIN {
      while ((getline line < clock) > 0) { split(line, f, "\t"); n++; num[n] = f[1]; time[n] = f[2] }
      while ((getline line < logfile) > 0) { sub(/\r$/, "", line); split(line, f, " "); logged[++m] = f[1]; logged[++m] = f[2] }
    }
    function shown(t,   i, v) { v = -1; for (i = 1; i <= n && time[i] <= t; i++) v = num[i]; return v }
    {
      k++; lo = shown($1) - 1; hi = shown($1 + 40000) + 1; d = logged[k] - shown($1)
      seen = seen " " logged[k] - shown($1)
      if (logged[k] < lo || logged[k] > hi) bad = bad " " $2 " at " logged[k] " (shown " lo + 1 ")"
    }
    END { printf "%d|%s|%s", k, seen, bad }')
  local count=${judged%%|*} rest=${judged#*|}
  note "picture clock: $(wc -l <"$clock") changes; $count button movements, logged frame minus the picture shown at the moment:${rest%%|*}"
  check_eq "$count" 20 "button movements judged"
  check_eq "${rest#*|}" "" "button movements logged more than a frame from the picture shown"
  close_normally
}
scenario "sound panel on: the frames of real clicks while playing are those of the pictures on the screen, to a frame" sound_panel_clicks_match_the_picture

# A 6-second video, silent but for a 300 Hz burst at 2 s and a 3 kHz one
# at 3.5 s, each half a second.
make_two_tone_video() {  # PATH
  [ -s "$1" ] && return
  mkdir -p "$(dirname "$1")"
  ffmpeg -loglevel error -y -f lavfi -i "testsrc=size=320x240:rate=25" \
    -f lavfi -i "aevalsrc='0.8*(between(t,2,2.5)*sin(2*PI*300*t)+between(t,3.5,4)*sin(2*PI*3000*t))':s=44100:d=6" \
    -t 6 -c:v msvideo1 -pix_fmt rgb555le -c:a pcm_s16le "$1"
}

# The row (from the panel's top) where the column at screen x is brightest,
# over the sound's part of the panel (above the spans' band).
brightest_row() {  # PNG X
  convert "$1" -crop "1x$((PANEL[3] - PANEL[1] - 32))+$2+${PANEL[1]}" +repage txt:- |
    awk -F'[,:() ]+' 'NR > 1 { v = $4 + $5 + $6; if (v > best) { best = v; row = $2 } } END { print row + 0 }'
}

# The row where a band is drawn: 40 bands over the sound's rows, the lowest
# at the bottom; a frequency's band on the log scale from 60 Hz to 11 kHz.
band_row() {  # HZ
  awk -v f="$1" -v h="$((PANEL[3] - PANEL[1] - 32))" 'BEGIN {
    b = int(40 * log(f / 60) / log(11000 / 60)); printf "%d", h - 1 - (b + 0.5) * h / 40 }'
}

# F3 and the Configuration menu switch the panel between the waveform and
# the spectrum, kept in Zarbel.ini; on the spectrum, each burst is brightest
# in its band's rows at its frames' columns.
sound_panel_spectrum() {
  local video="$E2E_WORK/videos/two-tones.avi" png
  make_two_tone_video "$video"
  new_sound_app sound_spectrum
  open_with_video "$video" || return
  find_sound_panel || { fail "no sound panel in the window"; return; }
  sound_seek 60
  wait_until 5 test -n "$(tall_wave_runs "$(shot wave-wait)")" || fail "no waveform before the switch"
  # The keys go to the window the user clicked: its caption, which times nothing.
  local g=($(client_geometry "$MAIN"))
  click_point $((g[2] + g[0] / 2)) $((g[3] - 30))
  sound_key F3
  wait_until 5 test "$(read_text_file "$APP_DIR/Zarbel.ini" | grep -c '^spectrum=1')" = 1 ||
    fail "Zarbel.ini after F3: $(read_text_file "$APP_DIR/Zarbel.ini" | tr '\n' ' ')"
  local low high x_low x_high
  x_low=$(frame_column 56 60)    # 2.25 s, inside the 300 Hz burst
  x_high=$(frame_column 94 60)   # 3.75 s, inside the 3 kHz one
  low=$(band_row 300)
  high=$(band_row 3000)
  # Until the spectrum is computed and drawn (no waveform left).
  wait_until 8 test -z "$(tall_wave_runs "$(shot spectrum-wait)")"
  png=$(shot spectrum)
  local at_low at_high
  at_low=$(brightest_row "$png" "$x_low")
  at_high=$(brightest_row "$png" "$x_high")
  note "brightest rows: $at_low at 300 Hz's column (band row $low), $at_high at 3 kHz's (band row $high)"
  check_within_rows() { (( $1 >= $2 - 3 && $1 <= $2 + 3 )) || fail "$3: row $1, expected $2 ± 3"; }
  check_within_rows "$at_low" "$low" "the 300 Hz burst's brightest row"
  check_within_rows "$at_high" "$high" "the 3 kHz burst's brightest row"
  # Silence between them: nothing bright.
  local quiet
  quiet=$(convert "$png" -crop "1x$((PANEL[3] - PANEL[1] - 32))+$(frame_column 75 60)+${PANEL[1]}" +repage txt:- |
    awk -F'[,:() ]+' 'NR > 1 && $4 + $5 + $6 > 200 { n++ } END { print n + 0 }')
  check_eq "$quiet" 0 "bright pixels in the silence between the bursts"
  # Back to the waveform from the menu, and kept so.
  choose_menu Configuration p || return
  wait_until 5 test -n "$(tall_wave_runs "$(shot wave-again)")" || fail "no waveform after the menu's switch"
  check_eq "$(read_text_file "$APP_DIR/Zarbel.ini" | grep '^spectrum=')" "spectrum=0" "Zarbel.ini after the menu's switch"
  close_normally
}
scenario "sound panel: F3 and the menu switch to the spectrum and back, kept; each tone burst is brightest in its band at its frames" sound_panel_spectrum
