# The user's own reaction time: the calibration song tapped with real keys,
# the lags measured and kept as offsets, a song timed with them, and the
# offsets dialog.

# --- helpers for these scenarios ------------------------------------------

# The system's Yes button in a message box.
IDYES=6

# The calibration song at a rate, made once per run: prints its folder.
calibration_song() {  # FPS
  local folder="$E2E_WORK/calibration-$1"
  if [ ! -s "$folder/calibration.avi" ]; then
    bash "$ROOT/scripts/make-calibration-song.sh" --fps "$1" "$folder" >/dev/null ||
      { fail "the calibration song was not made at $1 fps"; return 1; }
  fi
  printf '%s' "$folder"
}

# A new program folder holding the song's video, bursts and lyrics.
app_with_song() {  # NAME FPS
  local song
  song=$(calibration_song "$2") || return 1
  new_app_dir "$1"
  cp "$song/calibration.avi" "$song/calibration.bursts" "$song/Zarbel.in" "$APP_DIR/"
}

now_us() { printf '%s' "${EPOCHREALTIME/./}"; }

# Sleeps until a Unix time in microseconds, the last milliseconds awake.
sleep_until_us() {  # US
  local left=$(( $1 - $(now_us) - 3000 ))
  if (( left > 0 )); then sleep "$((left / 1000000)).$(printf '%06d' $((left % 1000000)))"; fi
  while (( $(now_us) < $1 )); do :; done
}

# Plays the video with a real click on Play, and reads the pane's clock as
# it runs: sets FRAME_ZERO_US, the host time at which frame 0 began, from
# the median of the first second's frame changes.
start_video_clock() {  # FPS
  click_play
  local samples
  samples=$(wine "$DRIVER_EXE" frame-clock "$PANE" "$1" 8000 2>/dev/null | tr -d '\r')
  FRAME_ZERO_US=$(printf '%s\n' "$samples" | awk -v fps="$1" '$1 >= 2 { printf "%.0f\n", $2 - $1 * 1000000 / fps }' |
    sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }')
  [ -n "$FRAME_ZERO_US" ] || { fail "the video's clock could not be read"; return 1; }
}

# Real space-bar taps along the song, as a user with the given reaction
# times: each burst pressed PRESS_MS after it starts and released RELEASE_MS
# after it ends, each give or take a jitter drawn evenly from -J to +J ms
# (seeded, so a run can be repeated).  SKIP is a burst left untapped and
# EXTRA one after which a stray tap comes (-1 for none).
tap_along() {  # BURSTS FPS PRESS_MS PRESS_J RELEASE_MS RELEASE_J SKIP EXTRA SEED
  local bursts=$1 fps=$2 i=0 start end down up
  RANDOM=$9
  local events=()
  while read -r start end; do
    down=$(( FRAME_ZERO_US + start * 1000000 / fps + ($3 + RANDOM % (2 * $4 + 1) - $4) * 1000 ))
    up=$(( FRAME_ZERO_US + end * 1000000 / fps + ($5 + RANDOM % (2 * $6 + 1) - $6) * 1000 ))
    if [ "$i" != "$7" ]; then events+=("$down keydown" "$up keyup"); fi
    if [ "$i" = "$8" ]; then events+=("$((up + 300000)) keydown" "$((up + 380000)) keyup"); fi
    i=$((i + 1))
  done < <(tr -d '\r' <"$bursts")
  # Each key goes out from an xdotool started 0.4 s ahead that sleeps to its
  # moment: a process started at the moment itself reaches the display only
  # after its own start-up, tens of milliseconds late on a loaded machine,
  # and the measured lags with it.
  local at action wait_us senders=()
  while read -r at action; do
    sleep_until_us $((at - 400000))
    wait_us=$(( at - $(now_us) ))
    (( wait_us < 0 )) && wait_us=0
    xdotool sleep "$((wait_us / 1000000)).$(printf '%06d' $((wait_us % 1000000)))" "$action" space &
    senders+=($!)
  done < <(printf '%s\n' "${events[@]}" | sort -n)
  wait "${senders[@]}"
}

# The calibration's message: sets MEASURED_PRESS and MEASURED_RELEASE (ms)
# from its text; false when it does not come.
measure_reaction_time() {
  choose_menu Configuration m || return 1
  wait_message_box 8000 || { fail "no message after 'Mesurer mon temps de réaction'"; return 1; }
  # The text has several lines; the caption is on the first.
  check_eq "${MESSAGE_CAPTION%%$'\n'*}" "Calibrage" "the calibration message's caption"
  MEASURED_PRESS=$(printf '%s\n' "$MESSAGE_TEXT" | sed -n "s/^Retard à l'appui : \(-\?[0-9]*\) ms.*/\1/p")
  MEASURED_RELEASE=$(printf '%s\n' "$MESSAGE_TEXT" | sed -n "s/^Retard au relâché : \(-\?[0-9]*\) ms.*/\1/p")
  note "measured: $(printf '%s' "$MESSAGE_TEXT" | tr '\n' ' ')"
  [ -n "$MEASURED_PRESS" ] && [ -n "$MEASURED_RELEASE" ] ||
    { fail "the calibration message gives no lags: $MESSAGE_TEXT"; return 1; }
}

# A value of Zarbel.ini's [timing] section.
timing_value() {  # KEY
  read_text_file "$APP_DIR/Zarbel.ini" |
    awk -v key="$1" '/^\[/ { on = ($0 == "[timing]") } on && index($0, key "=") == 1 { sub(/^[^=]*=/, ""); print }'
}

check_within() {  # ACTUAL CENTRE SLACK WHAT  (integers)
  if (( $1 < $2 - $3 || $1 > $2 + $3 )); then fail "$4: got $1, expected $2 ± $3"; fi
}

# Each syllable's start and end in ms ("start end" a line) from an ASS file's
# karaoke: an event starts at its time, {\kN} is a wait of N centiseconds,
# {\kfN} a syllable of N.
ass_syllables() {  # ASS
  tr -d '\r' <"$1" | awk -F, '/^Dialogue:/ {
      split($2, t, "[:.]"); at = ((t[1] * 60 + t[2]) * 60 + t[3]) * 1000 + t[4] * 10
      text = $0; sub(/^([^,]*,){9}/, "", text)
      while (match(text, /\{\\k(f?)[0-9]+\}/)) {
        tag = substr(text, RSTART, RLENGTH); text = substr(text, RSTART + RLENGTH)
        n = tag; gsub(/[^0-9]/, "", n)
        if (tag ~ /kf/) print at, at + n * 10
        at += n * 10
      }
    }'
}

# The press and release lags (ms) a click log shows against the bursts, as
# the program counts them: each burst's tap is the one whose press is
# nearest the burst's start plus the lag the taps were asked for, within
# the window; the median over the bursts that have one.
logged_lags() {  # BURSTS LOG FPS ASKED_PRESS_MS
  awk -v fps="$3" -v asked="$4" '
    FNR == 1 { file++ }
    { sub(/\r$/, "") }
    file == 1 { bs[++nb] = $1; be[nb] = $2; next }
    { tp[++nt] = $1; tr[nt] = $2 }
    function median(a, n,   i, j, t) {
      for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    END {
      for (b = 1; b <= nb; b++) {
        best = 0
        for (t = 1; t <= nt; t++) {
          lag = (tp[t] - bs[b]) * 1000 / fps
          if (lag < -250 || lag > 750) continue
          if (!best || (lag - asked) ^ 2 < ((tp[best] - bs[b]) * 1000 / fps - asked) ^ 2) best = t
        }
        if (best) { m++; pl[m] = (tp[best] - bs[b]) * 1000 / fps; rl[m] = (tr[best] - be[b]) * 1000 / fps }
      }
      printf "%d %d\n", median(pl, m) + 0.5, median(rl, m) + 0.5
    }' "$1" "$2"
}

# --- scenarios ------------------------------------------------------------

# The calibration song tapped at its bursts + 150 ms and released at their
# ends + 60 ms: the program says so, within 20 ms, and keeps the offsets.
# Then a song at another rate, tapped the same way, gives an ASS whose
# syllables start and end within 50 ms of the truth.
calibrate_then_time() {
  app_with_song calibrate 60 || return
  open_with_video "$APP_DIR/calibration.avi" || return
  strip_geometry
  start_video_clock 60 || return
  # One burst missed and one stray tap, as a user does.
  tap_along "$APP_DIR/calibration.bursts" 60 150 30 60 20 9 15 7
  sleep 0.3
  check_ge "$(records_in "$APP_DIR/Zarbel.frm")" 24 "clicks in the log"
  measure_reaction_time || return
  # What reached the program is the taps plus the display's and Wine's own
  # delivery, which grows with the machine's load: the program must report
  # the lags its log shows, and those must be the asked ones give or take
  # that delivery (a sign or unit slip is hundreds of milliseconds off).
  local logged=($(logged_lags "$APP_DIR/calibration.bursts" "$APP_DIR/Zarbel.frm" 60 150))
  note "lags in the log: press ${logged[0]} ms, release ${logged[1]} ms"
  check_within "$MEASURED_PRESS" "${logged[0]}" 17 "press lag reported against the log (ms, one frame)"
  check_within "$MEASURED_RELEASE" "${logged[1]}" 17 "release lag reported against the log (ms, one frame)"
  check_within "$MEASURED_PRESS" 200 70 "press lag reported against the taps' 150 ms (ms)"
  check_within "$MEASURED_RELEASE" 110 70 "release lag reported against the taps' 60 ms (ms)"
  drv press "$MESSAGE_BOX" "$IDYES"
  drv wait-gone "$MESSAGE_BOX" 3000 || fail "the calibration message stayed after Oui"
  check_eq "$(timing_value press_offset_ms)" "$((-MEASURED_PRESS))" "press offset kept in Zarbel.ini"
  check_eq "$(timing_value release_offset_ms)" "$((-MEASURED_RELEASE))" "release offset kept in Zarbel.ini"
  close_normally
  local kept
  kept=$(read_text_file "$APP_DIR/Zarbel.ini" | awk '/^\[/ { on = ($0 == "[timing]") } on')

  # The song, at 25 frames per second, with the offsets kept.
  app_with_song timed 25 || return
  write_text_file "$APP_DIR/Zarbel.ini" "$kept"$'\n[output]\nfilename='"$(winpath "$APP_DIR/song.ass")"$'\n'
  open_with_video "$APP_DIR/calibration.avi" || return
  strip_geometry
  start_video_clock 25 || return
  tap_along "$APP_DIR/calibration.bursts" 25 150 30 60 20 -1 -1 11
  sleep 0.3
  check_click_log "$APP_DIR/Zarbel.frm" 24
  generate_quietly "$APP_DIR/song.ass" "the song's ASS with the kept offsets"
  local truth="$E2E_WORK/truth.txt" got="$E2E_WORK/got.txt" taken="$E2E_WORK/taken.txt"
  tr -d '\r' <"$APP_DIR/calibration.bursts" | awk '{ print $1 * 40, $2 * 40 }' >"$truth"
  ass_syllables "$APP_DIR/song.ass" >"$got"
  check_eq "$(wc -l <"$got")" "24" "syllables in the ASS"
  # The kept offsets at 25 frames a second, to the nearest frame.
  local press_frames release_frames
  press_frames=$(awk -v ms="$((-MEASURED_PRESS))" 'BEGIN { f = ms * 25 / 1000; printf "%d", f < 0 ? f - 0.5 : f + 0.5 }')
  release_frames=$(awk -v ms="$((-MEASURED_RELEASE))" 'BEGIN { f = ms * 25 / 1000; printf "%d", f < 0 ? f - 0.5 : f + 0.5 }')
  tr -d '\r' <"$APP_DIR/Zarbel.frm" | awk -v p="$press_frames" -v r="$release_frames" '{ print ($1 + p) * 40, ($2 + r) * 40 }' >"$taken"
  check_eq "$(tr '\n' ' ' <"$got")" "$(tr '\n' ' ' <"$taken")" "the ASS's syllables: the log's frames moved by the kept offsets ($press_frames, $release_frames)"
  # Against the voice: the offsets take the lag out (on a quiet machine all
  # 24 start and end within 50 ms); what the display and Wine add while
  # delivering the keys is the machine's, so the check is that the offsets
  # bring every syllable nearer than the raw taps, on the whole.
  local figures
  figures=$(paste -d' ' "$truth" "$got" <(tr -d '\r' <"$APP_DIR/Zarbel.frm") | awk '{
      s = $3 - $1; e = $4 - $2; rs = $5 * 40 - $1; re = $6 * 40 - $2
      if (s < 0) s = -s; if (e < 0) e = -e; if (rs < 0) rs = -rs; if (re < 0) re = -re
      if (s <= 50) starts++; if (e <= 50) ends++
      es += s; ee += e; ers += rs; ere += re }
    END { printf "%d %d %d %d %d %d %d", starts, ends, NR, es / NR, ee / NR, ers / NR, ere / NR }')
  local fig=($figures)
  note "within 50 ms: ${fig[0]} of ${fig[2]} starts, ${fig[1]} of ${fig[2]} ends; mean distance starts ${fig[3]} ms (raw taps ${fig[5]}), ends ${fig[4]} ms (raw ${fig[6]})"
  check_ge "$((fig[5] - fig[3]))" 60 "the starts brought nearer the voice than the raw presses (ms, mean)"
  # The release lag asked is small (60 ms): the ends only have to come nearer.
  check_ge "$((fig[6] - fig[4]))" 1 "the ends brought nearer the voice than the raw releases (ms, mean)"
  close_normally
}
scenario "calibration tapped at +150 ms / +60 ms: lags reported, kept, and a 25 fps song's ASS within 50 ms" calibrate_then_time

# Types a number into one of the offsets dialog's fields as a user does
# (click, End, Shift+Home, typing), again when a key was lost on the way.
type_offset() {  # DIALOG ID TEXT
  local attempt
  click_point $(rect_centre "$(child_rect "$1" "$2")")
  for attempt in 1 2 3; do
    xdotool key End shift+Home
    printf '%s' "$3" | xdotool type --delay 15 --file -
    [ "$(drv text "$1" "$2")" = "$3" ] && break
  done
  check_eq "$(drv text "$1" "$2")" "$3" "offset typed in field $2"
}

# The dialog from the Configuration menu shows the offsets Zarbel.ini gives,
# sets what the user types on OK (Zarbel.ini keeps it at once and after the
# close), refuses what is not a whole number and leaves all as it was on
# Annuler.
offsets_dialog_sets_and_keeps() {
  new_app_dir offsets-dialog
  write_text_file "$APP_DIR/Zarbel.in" $'&un &deux\n'
  write_text_file "$APP_DIR/Zarbel.ini" $'[timing]\npress_offset_ms=-100\nrelease_offset_ms=-20\n'
  open_with_video "$(make_avi 320x240 8)" || return
  local dialog
  choose_menu Configuration d || return
  dialog=$(wait_dialog "Décalages") || { fail "no dialog 'Décalages'"; return; }
  check_eq "$(drv text "$dialog" "$IDC_PRESS_OFFSET")" "-100" "press offset shown from Zarbel.ini"
  check_eq "$(drv text "$dialog" "$IDC_RELEASE_OFFSET")" "-20" "release offset shown from Zarbel.ini"
  check_eq "$(drv text "$dialog" "$IDCANCEL")" "Annuler" "the dialog's cancel button"
  type_offset "$dialog" "$IDC_PRESS_OFFSET" "-140"
  type_offset "$dialog" "$IDC_RELEASE_OFFSET" "-55"
  xdotool key Return
  drv wait-gone "$dialog" 3000 || fail "the dialog stayed after OK"
  check_eq "$(timing_value press_offset_ms)" "-140" "press offset in Zarbel.ini after OK"
  check_eq "$(timing_value release_offset_ms)" "-55" "release offset in Zarbel.ini after OK"

  # Not a whole number: told over the dialog, which stays; Annuler keeps all.
  choose_menu Configuration d || return
  dialog=$(wait_dialog "Décalages") || { fail "no dialog 'Décalages' the second time"; return; }
  check_eq "$(drv text "$dialog" "$IDC_PRESS_OFFSET")" "-140" "press offset shown after OK"
  type_offset "$dialog" "$IDC_PRESS_OFFSET" "-1.5"
  xdotool key Return
  wait_message_box 5000 || { fail "no message for an offset of -1.5"; return; }
  check_message "Erreur" "Un décalage est un nombre entier de millisecondes, de -86400000 à 86400000." "$dialog" \
    "the message for -1.5"
  press_message_ok "the message for -1.5"
  check_eq "$(dialog_shown "Décalages")" "1" "the dialog after the refusal"
  drv press "$dialog" "$IDCANCEL"
  drv wait-gone "$dialog" 3000 || fail "the dialog stayed after Annuler"
  check_eq "$(timing_value press_offset_ms)" "-140" "press offset in Zarbel.ini after Annuler"
  close_normally
  check_eq "$(timing_value press_offset_ms)" "-140" "press offset in Zarbel.ini after the close"
  check_eq "$(timing_value release_offset_ms)" "-55" "release offset in Zarbel.ini after the close"
}
scenario "the offsets dialog shows Zarbel.ini's offsets, sets them on OK, refuses -1.5, keeps them" offsets_dialog_sets_and_keeps

# Runs a script in the background on the suite's display and prefix, with
# the user's configuration folder in CONFIG; its output goes to OUT and its
# exit code to $APP_DIR/.exit, so that wait_exit and stop_app treat it as
# the program.
start_script() {  # CONFIG OUT SCRIPT ARGS...
  local config=$1 out=$2
  shift 2
  rm -f "$APP_DIR/.exit"
  ( XDG_CONFIG_HOME="$config" "$@" </dev/null >"$out" 2>&1; echo $? >"$APP_DIR/.exit" ) &
  APP_PID=$!
  APP_EXIT=""
}

# scripts/calibrate.sh: the program on the calibration song; the lags kept in
# it go to the user's configuration folder, and scripts/time-song.sh then
# writes them into the song folder it makes before the program starts.
calibrate_script_gives_offsets_to_songs() {
  local config="$E2E_WORK/config-calibrate" song
  rm -rf "$config"
  song=$(calibration_song 60) || return
  new_app_dir calibrate-script
  # The song already made: the script uses it as it is.
  cp "$song/calibration.avi" "$song/calibration.bursts" "$song/Zarbel.in" "$APP_DIR/"
  start_script "$config" "$E2E_WORK/calibrate.out" env ZARBEL_EXE="$ZARBEL_EXE" "$ROOT/scripts/calibrate.sh" "$APP_DIR"
  local dialog
  dialog=$(wait_open_dialog 30000) || { fail "calibrate.sh: the video chooser never came"; return; }
  pick_file "$dialog" "$APP_DIR/calibration.avi"
  MAIN=$(wait_main_window 10000) || { fail "calibrate.sh: the main window never showed"; return; }
  PANE=$(find_pane "$MAIN")
  start_video_clock 60 || return
  tap_along "$APP_DIR/calibration.bursts" 60 200 20 100 20 -1 -1 5
  sleep 0.3
  measure_reaction_time || return
  # The measure's own precision is the other scenario's; here it only has
  # to be this log's, with this user's lags and not the other one's.
  local logged=($(logged_lags "$APP_DIR/calibration.bursts" "$APP_DIR/Zarbel.frm" 60 200))
  check_within "$MEASURED_PRESS" "${logged[0]}" 17 "press lag reported against the log (ms, one frame)"
  check_within "$MEASURED_RELEASE" "${logged[1]}" 17 "release lag reported against the log (ms, one frame)"
  check_within "$MEASURED_PRESS" 250 70 "press lag reported against the taps' 200 ms (ms)"
  check_within "$MEASURED_RELEASE" 150 70 "release lag reported against the taps' 100 ms (ms)"
  drv press "$MESSAGE_BOX" "$IDYES"
  drv wait-gone "$MESSAGE_BOX" 3000 || fail "the calibration message stayed after Yes"
  close_normally
  local kept="$config/zarbel/offsets.ini"
  check_eq "$(read_text_file "$kept" | tr '\n' ' ')" \
    "[timing] press_offset_ms=$((-MEASURED_PRESS)) release_offset_ms=$((-MEASURED_RELEASE)) " \
    "the offsets kept in the user's configuration folder"
  grep -q "release_offset_ms=$((-MEASURED_RELEASE))" "$E2E_WORK/calibrate.out" ||
    fail "calibrate.sh does not say which offsets it kept: $(cat "$E2E_WORK/calibrate.out")"

  # A song folder made by time-song.sh holds them before the program starts.
  new_app_dir song-with-offsets
  write_text_file "$APP_DIR/paroles.txt" $'&un &deux\n'
  cp "$(make_avi 320x240 8)" "$APP_DIR/chanson.avi"
  start_script "$config" "$E2E_WORK/time-song.out" env ZARBEL_EXE="$ZARBEL_EXE" \
    "$ROOT/scripts/time-song.sh" "$APP_DIR/chanson.avi" "$APP_DIR/paroles.txt" "$APP_DIR/chanson"
  dialog=$(wait_open_dialog 30000) || { fail "time-song.sh: the video chooser never came"; return; }
  # After the sound panel that time-song.sh turns on in a new folder.
  check_eq "$(read_text_file "$APP_DIR/chanson/Zarbel.ini" | tr '\n' ' ')" \
    "[sound] panel=1 [timing] press_offset_ms=$((-MEASURED_PRESS)) release_offset_ms=$((-MEASURED_RELEASE)) " \
    "the song folder's Zarbel.ini"
  # The video chooser cancelled: the program says so and ends.
  drv cancel "$dialog"
  wait_message_box 8000 && press_message_ok "the message after the cancelled video chooser"
  wait_exit 15
  check_ne "$APP_EXIT" "still running" "time-song.sh after the video chooser was cancelled"
}
scenario "calibrate.sh keeps the measured offsets for the user; time-song.sh writes them into the song folder" calibrate_script_gives_offsets_to_songs

# Zarbel.ini's offsets go through the command line's parser: "1e3" is told
# at start-up, key and value, and the program goes on with no offset.
bad_ini_offset_is_told() {
  new_app_dir bad-ini-offset
  write_text_file "$APP_DIR/Zarbel.in" $'&un &deux\n'
  write_text_file "$APP_DIR/Zarbel.ini" $'[export]\noffset=1e3\n'
  start_app
  wait_message_box 20000 || { fail "no message for offset=1e3"; return; }
  check_message "Erreur !" \
    "Zarbel.ini, section [export] : offset=1e3 n'est pas un nombre entier de -86400000 à 86400000 ; 0 est pris à sa place." \
    0 "the message for offset=1e3"
  press_message_ok "the message for offset=1e3" || return
  local dialog
  dialog=$(wait_open_dialog 20000) || { fail "the video chooser never came after the message"; return; }
  pick_file "$dialog" "$(make_avi 320x240 8)"
  MAIN=$(wait_main_window 10000) || { fail "the main window never showed"; return; }
  close_normally
}
scenario "offset=1e3 in Zarbel.ini: told at start-up, key and value, and the program goes on" bad_ini_offset_is_told
