# Checking and mending a timing without leaving the program: the status bar,
# the review (F2) with its nudges, its retake and undo/redo, the take kept at
# a new start and opened again, and a kill during a storm of nudges.

# --- helpers for these scenarios ------------------------------------------

# Eight syllables over three lines, each its own word.
review_lyrics() {
  printf '&un &deux &trois\n&quatre &cinq|&six\n&sept &huit\n'
}

status_starts() {  # PART TEXT
  [[ "$(status_part "$1")" == "$2"* ]]
}

pane_at() {  # FRAME
  [ "$(pane_position "$PANE")" = "$1" ]
}

# Waits until the status bar's part reads the text; prints what it read last.
status_reads() {  # PART TEXT SECONDS
  local i got
  for i in $(seq $(( $3 * 10 ))); do
    got=$(status_part "$1")
    [ "$got" = "$2" ] && break
    sleep 0.1
  done
  printf '%s' "$got"
}

# A key sent to the main window as the user presses it, once the window has
# the focus.
review_key() {  # KEY...
  xdotool key --delay 120 "$@"
  wait_handled "$MAIN"
}

# The log's records as "press release" lines, LF ends.
log_lines() {  # PATH
  tr -d '\r' <"$1"
}

log_differs() {  # PATH TEXT
  [ "$(log_lines "$1")" != "$2" ]
}

# Waits until the log on disk reads as expected; fails naming WHAT else.
check_log_becomes() {  # PATH EXPECTED WHAT
  local i
  for i in $(seq 30); do
    [ "$(log_lines "$1")" = "$2" ] && return 0
    sleep 0.1
  done
  check_eq "$(log_lines "$1" | tr '\n' '|')" "$(printf '%s' "$2" | tr '\n' '|')" "$3"
}

# The line N (from 1) of the text with its press or release moved by DELTA.
move_record() {  # TEXT N press|release DELTA
  printf '%s\n' "$1" | awk -v n="$2" -v end="$3" -v d="$4" \
    'NR == n { if (end == "press") $1 += d; else $2 += d } { print $1, $2 }'
}

# Starts the program on the review's lyrics and a 30 s video, plays it, taps
# the eight syllables a second apart, and pauses.
time_review_song() {  # NAME
  new_app_dir "$1"
  write_text_file "$APP_DIR/Zarbel.in" "$(review_lyrics)"$'\n'
  open_with_video "$(make_avi 320x240 30)" || return 1
  STATUS=$(status_bar)
  [ -n "$STATUS" ] || { fail "no status bar"; return 1; }
  strip_geometry
  play_with_button || return 1
  local i
  for i in $(seq 8); do
    click_once
    sleep 0.4
  done
  click_play
  wait_until 5 has_lines "$APP_DIR/Zarbel.frm" 8 || { fail "the eight taps are not in the log"; return 1; }
}


# The \kf fills of an ASS file, one line per syllable in order:
# "start end" in centiseconds, within its Dialogue.
ass_fills() {  # ASS
  tr -d '\r' <"$1" | awk -F, '/^Dialogue: / {
      split($2, t, "[:.]"); time = ((t[1] * 60 + t[2]) * 60 + t[3]) * 100 + t[4]
      text = $0; for (i = 0; i < 9; i++) text = substr(text, index(text, ",") + 1)
      while (match(text, /\{\\kf?[0-9]+\}/)) {
        tag = substr(text, RSTART + 1, RLENGTH - 2); text = substr(text, RSTART + RLENGTH)
        fill = substr(tag, 1, 3) == "\\kf"; n = substr(tag, fill ? 4 : 3) + 0
        if (fill) print time, time + n
        time += n
      } }'
}

# --- scenarios ------------------------------------------------------------

status_bar_follows_timing() {
  new_app_dir review-status
  write_text_file "$APP_DIR/Zarbel.in" "$(review_lyrics)"$'\n'
  open_with_video "$(make_avi 320x240 30)" || return
  STATUS=$(status_bar)
  [ -n "$STATUS" ] || { fail "no status bar"; return; }
  strip_geometry
  check_eq "$(status_reads 0 "1 / 8" 3)" "1 / 8" "the syllable to tap, before any"
  local state
  state=$(status_part 2)
  [ "$state" = "Arrêt" ] || [ "$state" = "Pause" ] || fail "state before playing: '$state'"
  # The status bar is under the strip: its top at the client area's foot.
  local g=($(client_geometry "$MAIN")) bar=($(drv children "$MAIN" | awk -F'\t' -v h="$STATUS" '$1 == h { print $5; exit }'))
  check_eq "${bar[3]:-}" "$((g[3] + g[1]))" "the status bar's foot at the window's"
  play_with_button || return
  check_eq "$(status_reads 2 "Lecture" 3)" "Lecture" "state while playing"
  click_once
  click_once
  check_eq "$(status_reads 0 "3 / 8" 3)" "3 / 8" "the syllable to tap after two"
  click_play
  check_eq "$(status_reads 2 "Pause" 3)" "Pause" "state once paused"
  local frame place
  frame=$(pane_position "$PANE")
  place=$(status_part 1)
  [[ "$place" =~ ^0:[0-9]{2}\.[0-9]{2}\ ·\ ([0-9]+)$ ]] || fail "time and frame: '$place'"
  check_eq "${BASH_REMATCH[1]:-}" "$frame" "the frame in the status bar"
  # The time of that frame at 25 frames a second.
  local cs=$((frame * 4))
  check_eq "${place%% ·*}" "$(printf '0:%02d.%02d' $((cs / 100)) $((cs % 100)))" "the time in the status bar"
  play_with_button || return
  clicks 6
  check_eq "$(status_reads 0 "Chanson minutée (8 / 8)" 3)" "Chanson minutée (8 / 8)" "the song timed"
  close_normally
}

nudge_retake_undo_redo_in_review() {
  time_review_song review-mend || return
  local log="$APP_DIR/Zarbel.frm" tapped expected
  tapped=$(log_lines "$log")
  shot review-before >/dev/null
  review_key F2
  check_eq "$(status_reads 0 "Relecture 8 / 8 : $(printf '%s\n' "$tapped" | sed -n 8p | tr ' ' -)" 3)" \
    "Relecture 8 / 8 : $(printf '%s\n' "$tapped" | sed -n 8p | tr ' ' -)" "review selects the last syllable"
  # To the fourth syllable, its press +2 and its release -1.
  review_key Left Left Left Left
  check_eq "$(pane_position "$PANE")" "$(printf '%s\n' "$tapped" | sed -n 4p | cut -d' ' -f1)" \
    "the video at the selected press"
  review_key shift+Right shift+Right
  expected=$(move_record "$tapped" 4 press 2)
  check_log_becomes "$log" "$expected" "the log after press +2"
  check_eq "$(pane_position "$PANE")" "$(printf '%s\n' "$expected" | sed -n 4p | cut -d' ' -f1)" \
    "the pane at the new press"
  review_key ctrl+Left
  expected=$(move_record "$expected" 4 release -1)
  check_log_becomes "$log" "$expected" "the log after release -1"
  local nudged=$expected
  # A retake of three syllables from the third, from the pre-roll.
  review_key Left ctrl+r
  check_eq "$(status_reads 2 "Lecture" 5)" "Lecture" "the retake plays"
  sleep 3
  local i
  for i in 1 2 3; do
    click_once
    sleep 0.3
  done
  click_play
  wait_until 5 status_starts 0 "Relecture" || fail "the retake did not end on pause"
  local retaken
  retaken=$(log_lines "$log")
  check_eq "$(printf '%s\n' "$retaken" | sed -n '1,2p;6,8p')" "$(printf '%s\n' "$nudged" | sed -n '1,2p;6,8p')" \
    "the records around the retake kept"
  [ "$(printf '%s\n' "$retaken" | sed -n 3p)" != "$(printf '%s\n' "$nudged" | sed -n 3p)" ] ||
    fail "the third record was not retaken"
  # (The taps here are not in time with the song: a retaken release may run
  # past the next press kept, as it may for a user; the shape stays.)
  check_click_log "$log" 8
  review_key ctrl+z
  check_log_becomes "$log" "$nudged" "the retake undone whole"
  review_key ctrl+y
  check_log_becomes "$log" "$retaken" "the retake redone"
  # The retake, the release's nudge and the press's two.
  review_key ctrl+z ctrl+z ctrl+z ctrl+z
  check_log_becomes "$log" "$tapped" "back to the log as tapped"
  review_key ctrl+y ctrl+y ctrl+y ctrl+y
  check_log_becomes "$log" "$retaken" "forward again"
  review_key F2
  check_eq "$(status_reads 0 "Chanson minutée (8 / 8)" 3)" "Chanson minutée (8 / 8)" "timing back where it was"
  generate_quietly "$APP_DIR/Zarbel.out" "after the mends" || return
  check_same_as_generator "$APP_DIR/Zarbel.out" "$APP_DIR/Zarbel.in" "$log" "the subtitle file after the mends"
  close_normally
}

the_take_is_kept_and_opened_again() {
  time_review_song review-kept || return
  local log="$APP_DIR/Zarbel.frm" tapped
  # Three taps back: five syllables timed.
  xdotool key --delay 150 BackSpace BackSpace BackSpace
  wait_until 5 has_lines "$log" 5 || fail "the take-backs"
  tapped=$(log_lines "$log")
  close_normally
  open_with_video "$(make_avi 320x240 30)" || return
  STATUS=$(status_bar)
  check_eq "$(log_lines "$log")" "" "the new start's log is empty"
  local kept
  kept=$(ls "$APP_DIR" | grep -E '^Zarbel-[0-9]{8}-[0-9]{6}\.frm$')
  check_eq "$(printf '%s\n' "$kept" | grep -c .)" "1" "one take kept beside the log"
  check_eq "$(log_lines "$APP_DIR/$kept")" "$tapped" "the kept take"
  review_key ctrl+o
  local dialog
  dialog=$(wait_open_dialog 8000) || { fail "no chooser for the log"; return; }
  pick_file "$dialog" "$APP_DIR/$kept"
  check_log_becomes "$log" "$tapped" "the opened take is the log"
  check_eq "$(status_reads 0 "6 / 8" 3)" "6 / 8" "timing goes on at the sixth syllable"
  # A log that does not fit is refused and changes nothing.
  printf '1 2\r\nabc\r\n' >"$APP_DIR/bad.frm"
  review_key ctrl+o
  dialog=$(wait_open_dialog 8000) || { fail "no chooser for the second log"; return; }
  pick_file "$dialog" "$APP_DIR/bad.frm"
  expect_message "Erreur" "Ce fichier n'est pas un journal de clics : chaque ligne doit tenir deux nombres." \
    "$MAIN" "the refusal of a log that is not one"
  check_eq "$(log_lines "$log")" "$tapped" "the log after the refusal"
  strip_geometry
  play_with_button || return
  click_once
  wait_until 5 has_lines "$log" 6 || fail "a tap after the opened take"
  check_eq "$(status_reads 0 "7 / 8" 3)" "7 / 8" "the next syllable after one more tap"
  close_normally
}

# While tapping, the red of each syllable is measured; in review, at a frame
# inside three syllables' fills in the ASS export, the strip shows that
# syllable's red where it was while tapped, and none between two syllables.
review_red_is_the_syllable_the_ass_fills() {
  new_app_dir review-red
  write_text_file "$APP_DIR/Zarbel.in" "$(review_lyrics)"$'\n'
  open_with_video "$(make_avi 320x240 30)" || return
  strip_geometry
  play_with_button || return
  local i red spans=()
  for i in $(seq 8); do
    mouse_to "$CLICK_X" "$CLICK_Y"
    mouse_down
    red=($(strip_red_when red "tapped-$i"))
    sleep 0.3
    mouse_up
    spans+=("${red[1]:-none} ${red[2]:-none}")
    sleep 0.4
  done
  click_play
  wait_until 5 has_lines "$APP_DIR/Zarbel.frm" 8 || { fail "the eight taps are not in the log"; return; }
  local ass="$E2E_WORK/review-red.ass"
  cp "$APP_DIR/Zarbel.frm" "$E2E_WORK/review-red.frm"
  "$ROOT/build/native/zarbel-gen" --format ass --fps 25 "$APP_DIR/Zarbel.in" "$E2E_WORK/review-red.frm" "$ass" 2>/dev/null
  local fills=()
  mapfile -t fills < <(ass_fills "$ass")
  check_eq "${#fills[@]}" "8" "syllables the ASS export fills"
  review_key F2
  local k fill frame
  for k in 2 4 7; do
    fill=(${fills[$((k - 1))]})
    # The middle of the fill, as a frame at 25 frames a second (4 cs each).
    frame=$(( (fill[0] + fill[1]) / 8 ))
    drv send "$PANE" "$MCI_SEEK" 0 "$frame" >/dev/null
    wait_until 3 pane_at "$frame" || fail "the pane did not go to frame $frame"
    [ "${spans[$((k - 1))]}" != "none none" ] || fail "no red while syllable $k was tapped"
    red=($(strip_red_when red "review-$k"))
    check_eq "${red[1]:-none} ${red[2]:-none}" "${spans[$((k - 1))]}" "the red of syllable $k at frame $frame"
  done
  # Between the fourth's fill and the fifth's, nothing is red.
  local gap=(${fills[3]}) next=(${fills[4]})
  if [ $(( next[0] - gap[1] )) -ge 12 ]; then
    frame=$(( (gap[1] + next[0]) / 8 ))
    drv send "$PANE" "$MCI_SEEK" 0 "$frame" >/dev/null
    wait_until 3 pane_at "$frame" || fail "the pane did not go to frame $frame"
    check_eq "$(strip_red_when none review-gap)" "0" "red between two syllables, at frame $frame"
  fi
  close_normally
}

a_kill_during_a_nudge_storm_leaves_a_valid_log() {
  time_review_song review-storm || return
  local log="$APP_DIR/Zarbel.frm" tapped
  tapped=$(log_lines "$log")
  # The fifth syllable's release later, a frame a key, up to the next press
  # (the keys past it are refused), killed while they come.
  review_key F2 Left Left Left
  (xdotool key --delay 40 $(for _ in $(seq 40); do printf 'ctrl+Right '; done) >/dev/null 2>&1 &)
  wait_until 5 log_differs "$log" "$tapped" || fail "no nudge reached the log"
  sleep 0.3
  crash_app
  xdotool keyup ctrl 2>/dev/null || true
  check_click_log "$log" 8
  check_frames_rise "$log"
  local now was is next
  now=$(log_lines "$log")
  check_eq "$(printf '%s\n' "$now" | sed 5d)" "$(printf '%s\n' "$tapped" | sed 5d)" "the records not nudged"
  was=$(printf '%s\n' "$tapped" | sed -n 5p) is=$(printf '%s\n' "$now" | sed -n 5p)
  next=$(printf '%s\n' "$tapped" | sed -n 6p)
  check_eq "${is%% *}" "${was%% *}" "the fifth press"
  [ "${is#* }" -gt "${was#* }" ] && [ "${is#* }" -le "${next%% *}" ] ||
    fail "the fifth release went from ${was#* } to ${is#* }, the next press at ${next%% *}"
  note "the fifth release moved from ${was#* } to ${is#* } before the kill"
}

scenario "the status bar reads the syllable to tap, the time and frame, and the state" status_bar_follows_timing
scenario "in review a press is nudged +2, a release -1, three syllables retaken, undone, redone" nudge_retake_undo_redo_in_review
scenario "a new start keeps the take, which opens again and timing goes on" the_take_is_kept_and_opened_again
scenario "in review the strip's red is the syllable the ASS export fills at that frame" review_red_is_the_syllable_the_ass_fills
scenario "a kill during a storm of nudges leaves a valid log" a_kill_during_a_nudge_storm_leaves_a_valid_log
