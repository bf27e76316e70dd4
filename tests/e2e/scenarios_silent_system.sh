# A video with sound on a system that plays none (this virtual display has no
# sound device): the status bar says so, so that nobody times a silent song.

scenario "a video with sound and no sound device: the status bar says the song is silent here" sound_but_no_device
sound_but_no_device() {
  local video="$E2E_WORK/videos/with-sound.avi" got i
  mkdir -p "$E2E_WORK/videos"
  ffmpeg -loglevel error -y -f lavfi -i "testsrc=size=320x240:rate=25" -f lavfi -i "sine=frequency=440" \
    -t 4 -c:v msvideo1 -pix_fmt rgb555le -c:a pcm_s16le "$video"
  new_app_dir silent
  printf '&un &deux\n' >"$APP_DIR/Zarbel.in"
  open_with_video "$video" || return 1
  STATUS=$(status_bar)
  [ -n "$STATUS" ] || { fail "no status bar"; return 1; }
  for i in $(seq 50); do
    got=$(status_part 3)
    [ -n "$got" ] && break
    sleep 0.1
  done
  check_eq "$got" "Son muet : ce système ne joue aucun son" "the status bar's note for a video with sound"
}

scenario "a video without sound on the same system: no note about the sound" silent_video_no_note
silent_video_no_note() {
  new_app_dir quiet
  printf '&un &deux\n' >"$APP_DIR/Zarbel.in"
  open_with_video "$(make_avi 320x240 4)" || return 1
  STATUS=$(status_bar)
  [ -n "$STATUS" ] || { fail "no status bar"; return 1; }
  stays 1 "" status_part 3 || fail "a note for a video without sound: $(status_part 3)"
}
