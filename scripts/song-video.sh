# shellcheck shell=bash
# The video side of scripts/time-song.sh: what the source holds (one
# ffprobe), and its conversion into the AVI the program's pane plays,
# encoded in pieces on every core and joined without re-encoding.
# Sourced; the caller sets ME, VIDEO, FOLDER, FULL_SIZE, and defines die.

# --- the source ---------------------------------------------------------------

# Reads the format and every stream in one ffprobe run into PROBE, keyed as
# ffprobe's flat output names them ("format.format_name",
# "streams.stream.0.codec_type", ...).  Keyed lines keep working whatever
# side data a stream carries (a phone's rotation, MPEG-2's buffer sizes).
declare -A PROBE
probe_source() {  # VIDEO -> false with PROBE_ERROR set when ffprobe cannot read it
  local line key value out
  PROBE=()
  out=$(ffprobe -v error -show_entries \
    'format=format_name,start_time,duration:stream=index,codec_type,codec_name,width,height,sample_aspect_ratio,r_frame_rate,avg_frame_rate,nb_frames,time_base,start_time,duration,channels,sample_rate,has_b_frames:stream_disposition=attached_pic:stream_side_data=rotation' \
    -of flat "$1" 2>&1)
  local status=$?
  while IFS= read -r line; do
    case $line in
      format.*=*|streams.stream.*=*)
        key=${line%%=*} value=${line#*=}
        value=${value#\"} value=${value%\"}
        PROBE[$key]=$value ;;
    esac
  done <<<"$out"
  PROBE_ERROR=$(printf '%s\n' "$out" | grep -v -E '^(format|streams)\.' | head -n1)
  [ "$status" -eq 0 ] && [ -n "${PROBE[format.format_name]:-}" ]
}

# The source's first moving-picture stream (not a cover image) and its first
# sound stream: V_* and A_* from PROBE.
pick_streams() {
  local i v=-1 a=-1
  for ((i = 0; ; i++)); do
    [ -n "${PROBE[streams.stream.$i.codec_type]:-}" ] || break
    case ${PROBE[streams.stream.$i.codec_type]} in
      video) [ "$v" -ge 0 ] || [ "${PROBE[streams.stream.$i.disposition.attached_pic]:-0}" = 1 ] || v=$i ;;
      audio) [ "$a" -ge 0 ] || a=$i ;;
    esac
  done
  FORMAT=${PROBE[format.format_name]}
  START=${PROBE[format.start_time]:-0}
  [[ "$START" =~ ^-?[0-9]+(\.[0-9]+)?$ ]] || START=0
  V_INDEX="" A_CODEC="" A_CHANNELS="" A_RATE=""
  if [ "$v" -ge 0 ]; then
    local s="streams.stream.$v"
    V_INDEX=${PROBE[$s.index]}
    V_CODEC=${PROBE[$s.codec_name]:-}
    V_WIDTH=${PROBE[$s.width]:-} V_HEIGHT=${PROBE[$s.height]:-}
    V_SAR=${PROBE[$s.sample_aspect_ratio]:-} V_RATE=${PROBE[$s.r_frame_rate]:-} V_AVG=${PROBE[$s.avg_frame_rate]:-}
    V_FRAMES=${PROBE[$s.nb_frames]:-} V_BFRAMES=${PROBE[$s.has_b_frames]:-0}
    V_DURATION=${PROBE[$s.duration]:-${PROBE[format.duration]:-}}
    V_ROTATION=${PROBE[$s.side_data_list.side_data.0.rotation]:-0}
  fi
  if [ "$a" -ge 0 ]; then
    A_CODEC=${PROBE[streams.stream.$a.codec_name]:-}
    A_CHANNELS=${PROBE[streams.stream.$a.channels]:-}
    A_RATE=${PROBE[streams.stream.$a.sample_rate]:-}
  fi
}

# The source's exact rate, as a fraction; a stream whose nominal rate is a
# time base rather than a rate (some MKV and WebM files) gives its average.
rate_ok() { [[ "$1" =~ ^[1-9][0-9]*/[1-9][0-9]*$ ]] && [ $(( ${1%/*} / ${1#*/} )) -le 240 ]; }

# Wine's player decodes only its own codecs (Microsoft Video 1, Cinepak, RLE);
# such an AVI with PCM sound, or none, plays as it is.
pane_codec() { [[ "$FORMAT" == avi ]] && [[ "$V_CODEC" =~ ^(msvideo1|cinepak|msrle)$ ]]; }
plays_as_is() { pane_codec && { [ -z "$A_CODEC" ] || [[ "$A_CODEC" == pcm_* ]]; }; }

# An AVI that goes on past its first RIFF block (an OpenDML file over 1 GB):
# the pane plays only that first block.
more_than_one_riff() {  # FILE
  local size riff
  size=$(stat -c %s "$1") || return 1
  riff=$(od -An -t u4 -j 4 -N 4 "$1" 2>/dev/null | tr -d ' ')
  [ -n "$riff" ] && [ $((riff + 8)) -lt "$size" ]
}

# The largest AVI the pane plays whole: one RIFF block, as ffmpeg writes
# no more than 1 GiB into the first.
PANE_LIMIT=$((1024 * 1024 * 1024))

smaller_hint() {
  if [ "$FULL_SIZE" = 1 ]; then echo "Leave out --full-size, or convert a shorter part of the video."
  else echo "Convert a shorter part of the video (ffmpeg -ss START -t LENGTH)."; fi
}

# Seconds of N slots at the source's rate, for ffmpeg's concat list.
slot_time() {  # N
  awk -v n="$1" -v r="$RATE" 'BEGIN { split(r, q, "/"); printf "%.9f", n * q[2] / q[1] }'
}

fmt_time() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }
fmt_mb() { echo $(( ($1 + 524288) / 1048576 )); }

# The picture size: a multiple of 4 each way (Microsoft Video 1 codes 4x4
# blocks), at most 640 wide unless the full size is asked for, with the
# shape the source is shown with (its pixel aspect made square, turned as
# its rotation says: ffmpeg turns the pictures as it decodes them).
picture_size() {
  local sar_n=1 sar_d=1 sw=$V_WIDTH sh=$V_HEIGHT
  if [[ "$V_SAR" =~ ^([1-9][0-9]*):([1-9][0-9]*)$ ]]; then sar_n=${BASH_REMATCH[1]} sar_d=${BASH_REMATCH[2]}; fi
  local w=$((sw * sar_n / sar_d)) h=$sh
  case ${V_ROTATION#-} in 90|270|90.*|270.*) local t=$w; w=$h h=$t ;; esac
  if [ "$FULL_SIZE" = 0 ] && [ "$w" -gt 640 ]; then
    h=$(( (h * 640 + w / 2) / w )) w=640
  fi
  w=$((w / 4 * 4)) h=$(( (h + 2) / 4 * 4 ))
  [ "$w" -ge 4 ] || w=4
  [ "$h" -ge 4 ] || h=4
  echo "$w $h"
}

# The pictures the source's header announces: its count, else its length
# at its rate; nothing when it says neither.
announced_frames() {
  if [[ "$V_FRAMES" =~ ^[0-9]+$ ]] && [ "$V_FRAMES" -gt 0 ]; then echo "$V_FRAMES"; return; fi
  awk -v d="${V_DURATION:-}" -v r="$RATE" 'BEGIN { split(r, q, "/"); if (d + 0 > 0) printf "%d\n", d * q[1] / q[2] + 0.5 }'
}

# --- the plan: which pictures go where ------------------------------------------

# An AVI has no time stamps: its n-th chunk is shown in the n-th time slot,
# and ffmpeg numbers its pictures so, counting the empty chunks of dropped
# frames.  Other files carry time stamps: each picture goes in the slot of
# its stamp at the source's rate, a slot with no picture (a leading delay, a
# gap, a dropped frame) is left empty, which the player shows as the picture
# before, and of two pictures in one slot the first is kept.  Only for an AVI
# whose codec packs B-frames (XviD, DivX) are the stamps ffmpeg makes up
# wrong (some two slots late): its pictures are numbered in the order they
# come out of the decoder.
by_count() { [[ "$FORMAT" == avi ]] && [ "${V_BFRAMES:-0}" != 0 ]; }

# What a picture's slot is, as ffmpeg's expressions compute it: the frame's
# time less the file's start, times the rate, rounded.
slot_expr() { echo "round(($1-($START))*$RATE)"; }

# Lists the pictures the conversion keeps, from the source's packets (no
# decoding): "TIME SLOT KEY" a line in display order, KEY 1 where the source
# has a key frame.  The same rounding as slot_expr, in the same order.
plan_pictures() {  # OUT
  local tb
  tb=$(ffprobe -v error -select_streams "$V_INDEX" -show_entries stream=time_base -of csv=p=0 "$VIDEO" | head -n1)
  ffprobe -v error -select_streams "$V_INDEX" -show_entries packet=pts,size,flags -of csv=p=0 "$VIDEO" 2>/dev/null |
    awk -F, -v tb="$tb" -v rate="$RATE" -v start="$START" '
      # No picture from a packet the demuxer marks to drop, nor from an empty one.
      $1 ~ /^-?[0-9]+$/ && $2 > 0 && $3 !~ /D/ { print $1, ($3 ~ /K/ ? 1 : 0) }' |
    sort -n -k1,1 |
    awk -v tb="$tb" -v rate="$RATE" -v start="$START" '
      BEGIN { split(tb, b, "/"); q = b[1] / b[2]; split(rate, r, "/"); fps = r[1] / r[2]; last = -1 }
      {
        t = $1 * q; x = (t - start) * fps
        slot = x < 0 ? -int(-x + 0.5) : int(x + 0.5)
        if (slot < 0 || slot <= last) next
        last = slot
        printf "%.9f %d %d\n", t, slot, $2
      }' >"$1"
}

# --- the conversion ------------------------------------------------------------------

CONVERT_PIDS=()
CONVERT_WORK=""
CONVERT_LOGS=""

# Ends the pieces still running and removes what they wrote: nothing of an
# unfinished conversion is left for a later run to take as whole.
abandon_conversion() {
  local pid
  for pid in "${CONVERT_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${CONVERT_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  CONVERT_PIDS=()
  [ -z "$CONVERT_WORK" ] || rm -rf "$CONVERT_WORK"
  [ -z "$CONVERT_LOGS" ] || rm -rf "$CONVERT_LOGS"
  CONVERT_WORK="" CONVERT_LOGS=""
}

on_interrupt() {  # SIGNAL
  trap - INT TERM
  printf '\n' >&2
  abandon_conversion
  echo "$ME: stopped ($1) while converting: nothing of the conversion is kept; run the script again to convert." >&2
  exit $((128 + $(kill -l "$1")))
}

# The free space on the disk of a folder, in bytes.
free_bytes() {  # FOLDER
  df -P -B1 "$1" 2>/dev/null | awk 'NR == 2 { print $4 }'
}

# Says why a conversion failed: a full disk, else ffmpeg's own last words.
conversion_failed() {  # LOG WHAT
  local free
  free=$(free_bytes "$FOLDER")
  if grep -q 'No space left on device' "$1" 2>/dev/null || { [ -n "$free" ] && [ "$free" -lt 1048576 ]; }; then
    echo "$ME: the disk holding $FOLDER is full ($(fmt_mb "${free:-0}") MB free): the conversion stopped and nothing of it is kept; free some space, or give a FOLDER on another disk." >&2
  elif [ -s "$1" ]; then
    echo "$ME: ffmpeg could not convert the video ($2):" >&2
    tail -n 5 "$1" | sed 's/^/  /' >&2
  else
    echo "$ME: ffmpeg could not convert the video ($2) and said nothing." >&2
  fi
}

# The frame count an ffmpeg -progress file last gave.
progress_frames() {  # FILE
  local n
  n=$(grep '^frame=' "$1" 2>/dev/null | tail -n1)
  n=${n#frame=}
  [[ "$n" =~ ^[0-9]+$ ]] && echo "$n" || echo 0
}

show_progress() {  # DONE TOTAL START_MS
  local done=$1 total=$2 pct=0 left=0 elapsed=$(( $(date +%s%N) / 1000000 - $3 ))
  [ "$total" -gt 0 ] || total=1
  pct=$((done * 100 / total))
  [ "$pct" -le 100 ] || pct=100
  # Rounded up: "0:00 left" only at the end.
  [ "$done" -gt 0 ] && left=$(( (elapsed * (total - done) / done + 999) / 1000 ))
  [ "$left" -ge 0 ] || left=0
  printf '\r  %3d %%  %d/%d frames, %s left ' "$pct" "$done" "$total" "$(fmt_time "$left")"
}

# Codes the pictures FROM to TO-1 (TO empty: to the end) into piece-ID.avi
# in the background, stamped from FROM's slot (0 for the file's first
# picture).  Uses convert_video's settings.
start_piece() {  # ID FROM [TO]
  local id=$1 from=$2 to=${3:-} input=(-i "$VIDEO") select="" limit=() base=0 count=0
  if [ "$copy" = 1 ]; then
    count=$total
  elif by_count; then
    # Numbered from the file's start: decoded from there, kept from FROM on.
    select="select='gte(n,$from)',setpts='(N)/($RATE*TB)',"
    base=$from
    if [ -n "$to" ]; then count=$((to - from)); limit=(-frames:v "$count"); else count=$((total - from)); fi
  else
    local lo hi first_time slot prev
    read -r lo hi base count first_time <<<"$(awk -v f="$from" -v n="${to:-0}" '
      { t[NR - 1] = $1; s[NR - 1] = $2 }
      END {
        lo = f == 0 ? "-1e18" : sprintf("%.9f", (t[f - 1] + t[f]) / 2)
        hi = n == 0 ? "1e18" : sprintf("%.9f", (t[n - 1] + t[n]) / 2)
        printf "%s %s %d %d %.6f\n", lo, hi, (f == 0 ? 0 : s[f]), (n == 0 ? NR : n) - f, t[f]
      }' "$plan")"
    # Its last picture ends it: the rest of the file is not decoded.
    [ -z "$to" ] || limit=(-frames:v "$count")
    slot=$(slot_expr t) prev=$(slot_expr prev_selected_t)
    # Kept: the pictures between the bounds, the first of each slot; each
    # stamped with its slot, counted from the piece's first.
    select="select='gte(t,$lo)*lt(t,$hi)*gte($slot,0)*(isnan(prev_selected_t)+gt($slot,$prev))',setpts='($(slot_expr T)-$base)/($RATE*TB)',"
    input=(-threads "$decode_threads" -copyts -i "$VIDEO")
    if [ "$from" -gt 0 ]; then
      # Time stamps as in the file, and the decoder started at the key
      # frame before the piece's first picture.
      input=(-threads "$decode_threads" -copyts -noaccurate_seek
             -ss "$(awk -v t="$first_time" -v s="$START" 'BEGIN { printf "%.6f", t - s + 0.0005 }')" -i "$VIDEO")
    fi
  fi
  PIECE_FROM[$id]=$from PIECE_BASE[$id]=$base PIECE_COUNT[$id]=$count PIECE_TO[$id]=${to:-$((from + count))}
  local vf=()
  [ "$copy" = 1 ] || vf=(-vf "$select$filter_tail")
  ffmpeg -nostdin -y -v error -nostats -progress "$CONVERT_WORK/progress-$id" "${input[@]}" \
    -map "0:$V_INDEX" "${vf[@]}" "${vcodec[@]}" "${limit[@]}" -an -f avi "$CONVERT_WORK/piece-$id.avi" \
    2>"$CONVERT_LOGS/piece-$id.log" 9>&- &
  CONVERT_PIDS+=($!)
}

# The key frames of a piece, as picture numbers of the whole.
piece_keys() {  # ID
  ffprobe -v error -select_streams v:0 -show_entries packet=size,flags -of compact=p=0 "$CONVERT_WORK/piece-$1.avi" |
    awk -v from="${PIECE_FROM[$1]}" -F'|' '
      { size = $1; flags = $2; sub(/.*=/, "", size); sub(/.*=/, "", flags) }
      size + 0 > 0 { if (flags ~ /K/) printf " %d", from + n; n++ }
      END { print "" }'
}

# Where the pieces join: the one-pass file's key frames are every 13th
# picture after the one before, and wherever the encoder made one of its
# own, which it does whatever the groups before.  A piece whose first
# picture is no such key frame starts at the next one instead, coded again
# from there up to its first key frame of its own (or its end), and the
# piece before it goes on to there.  Prints "redo ID FROM TO" for each
# stretch to code again, then "part FILE FROM TO" for each part of the
# join, then "key N" for each key frame of the whole.
plan_join() {  # LINES "ID FROM REGION_END KEYS..." on stdin
  awk -v total="$total" '
    {
      id[NR] = $1; from[NR] = $2; end[NR] = $3; n = NR
      prev = -1
      for (i = 4; i <= NF; i++) {
        k = $i + 0
        # One the encoder made of its own: not the piece start, nor 13 after the last.
        if (k != $2 && k - prev != 13) own[k] = 1
        prev = k
      }
    }
    END {
      last = 0; key[0] = 1
      for (p = 1; p < total; p++) if (p - last == 13 || (p in own)) { key[p] = 1; last = p }
      start[1] = 0
      for (j = 2; j <= n; j++) { s = from[j]; while (!(s in key) && s < total) s++; start[j] = s }
      start[n + 1] = total
      for (j = 1; j <= n; j++) {
        a = start[j]; b = start[j + 1]
        if (a == from[j]) { parts = parts sprintf("part %s %d %d\n", id[j], a, b); continue }
        c = -1
        for (p = a + 1; p < end[j]; p++) if (p in own) { c = p; break }
        if (c < 0 || c >= b) c = b
        printf "redo r%s %d %d\n", id[j], a, c
        parts = parts sprintf("part r%s %d %d\n", id[j], a, c)
        if (c < b) parts = parts sprintf("part %s %d %d\n", id[j], c, b)
      }
      printf "%s", parts
      for (p = 0; p < total; p++) if (p in key) print "key", p
    }'
}

# Converts VIDEO into OUTPUT; false (having said why) when it cannot.
# Sets CONVERTED_FRAMES.  ZARBEL_CONVERT_JOBS sets the pieces in parallel
# (default: the cores there are).
convert_video() {  # OUTPUT
  local out=$1 w h
  read -r w h <<<"$(picture_size)"
  CONVERT_WORK="$FOLDER/.$BASE.avi.pieces"
  rm -rf "$CONVERT_WORK"
  mkdir -p "$CONVERT_WORK" || { echo "$ME: cannot make $CONVERT_WORK" >&2; return 1; }
  # ffmpeg's messages go where a full song folder does not silence them.
  CONVERT_LOGS=$(mktemp -d "${TMPDIR:-/tmp}/time-song.XXXXXX" 2>/dev/null) || CONVERT_LOGS="$CONVERT_WORK/logs"
  mkdir -p "$CONVERT_LOGS"
  trap 'on_interrupt INT' INT
  trap 'on_interrupt TERM' TERM

  local copy=0
  pane_codec && copy=1   # only the sound needs converting
  local jobs=${ZARBEL_CONVERT_JOBS:-$(nproc 2>/dev/null || echo 1)}
  [[ "$jobs" =~ ^[1-9][0-9]*$ ]] || jobs=1

  # The pictures and the pieces.  A piece starts on a group of 13 pictures
  # (Microsoft Video 1 puts a key frame 13 pictures after the one before,
  # or sooner where the picture changes much, and a group never depends on
  # the one before), so the pieces joined where the one-pass file has its
  # key frames are that file bit for bit.
  local plan="$CONVERT_WORK/pictures" total
  if by_count || [ "$copy" = 1 ]; then
    total=$V_FRAMES
    [[ "$total" =~ ^[0-9]+$ ]] || total=0
  else
    plan_pictures "$plan"
    total=$(wc -l <"$plan")
  fi
  [ "$copy" = 0 ] || jobs=1
  local groups=$(( (total + 12) / 13 ))
  # At least 8 groups a piece: fewer would spend more on seeking than on coding.
  [ $((groups / jobs)) -ge 8 ] || jobs=$(( groups / 8 > 0 ? groups / 8 : 1 ))
  local firsts=(0) k
  if [ "$jobs" -gt 1 ]; then
    if by_count; then
      for ((k = 1; k < jobs; k++)); do firsts+=($(( groups * k / jobs * 13 ))); done
    else
      # A piece starts at the group after a source key frame when one is
      # near, so that its decoder starts close to its first picture.
      read -r -a firsts <<<"$(awk -v jobs="$jobs" -v groups="$groups" '
        { key[NR - 1] = $3 }
        END {
          printf "0"; prev = 0
          for (k = 1; k < jobs; k++) {
            want = int(groups * k / jobs) * 13; p = want
            while (p > prev && p > want - 39 && !key[p]) p--
            g = key[p] ? int((p + 12) / 13) * 13 : want
            if (g <= prev || g >= NR) continue
            printf " %d", g; prev = g
          }
          print ""
        }' "$plan")"
    fi
  fi
  local pieces=${#firsts[@]}
  # The cores are shared out: a piece's decoder gets the ones the pieces leave.
  local cores decode_threads
  cores=$(nproc 2>/dev/null || echo 1)
  decode_threads=$((cores / pieces))
  [ "$decode_threads" -ge 1 ] || decode_threads=1

  local filter_tail="scale=$w:$h,setsar=1"
  local vcodec=(-c:v msvideo1 -pix_fmt rgb555le
                # A key frame every 13 pictures: the program shows a still
                # after a seek by decoding from the key frame before it, at
                # most 12 frames.  Every picture a key frame would make the
                # file several times as big.
                -keyint_min 12 -r "$RATE" -fps_mode passthrough)
  if [ "$copy" = 1 ]; then
    vcodec=(-c:v copy)
    w=$V_WIDTH h=$V_HEIGHT
  fi

  # The progress counts up to what the header announces when the file holds
  # fewer: a short file does not end at "100 %".
  local shown=$total announced
  announced=$(announced_frames)
  [ -z "$announced" ] || [ "$announced" -le $((total + 2 + total / 100)) ] || shown=$announced
  echo "Converting $VIDEO ($V_CODEC ${V_WIDTH}x$V_HEIGHT, $RATE fps, $shown frames) into $out (${w}x$h)"
  local start=$SECONDS start_ms=$(( $(date +%s%N) / 1000000 ))
  local list="$CONVERT_WORK/pieces.txt" regions=() overlap=26
  declare -A PIECE_FROM=() PIECE_BASE=() PIECE_COUNT=() PIECE_TO=()
  CONVERT_PIDS=()
  for ((k = 0; k < pieces; k++)); do
    local first=${firsts[$k]} next=${firsts[$((k + 1))]:-} to=""
    # Each piece codes two groups past its end: where the encoder made a
    # key frame of its own (a big change of picture), the one-pass file's
    # groups fall elsewhere, and the join finds them there.
    if [ -n "$next" ] && [ $((next + overlap)) -lt "$total" ]; then to=$((next + overlap)); fi
    start_piece "$k" "$first" "$to"
    regions+=($(( ${next:-$total} - first )))
  done
  # The sound in one pass beside the pictures: PCM as the pane plays it.
  local sound=()
  if [ -n "$A_CODEC" ]; then
    local audio=(-c:a pcm_s16le)
    [[ "$A_CHANNELS" =~ ^[0-9]+$ ]] && [ "$A_CHANNELS" -gt 2 ] && audio+=(-ac 2)
    ffmpeg -nostdin -y -v error -nostats -i "$VIDEO" -map 0:a:0 "${audio[@]}" -vn -f nut "$CONVERT_WORK/sound.nut" \
      2>"$CONVERT_LOGS/sound.log" 9>&- &
    CONVERT_PIDS+=($!)
    sound=(-i "$CONVERT_WORK/sound.nut" -map 1:a)
  fi

  # Progress over the whole, and the expected size as soon as every piece
  # has coded some pictures: pieces spread over the song are a fair sample.
  local running=1 done failed="" estimated=0 sound_bytes=0 free
  if [ -n "$A_CODEC" ] && [[ "$A_RATE" =~ ^[0-9]+$ ]]; then
    local channels=${A_CHANNELS:-2}
    [[ "$channels" =~ ^[0-9]+$ ]] || channels=2
    [ "$channels" -le 2 ] || channels=2
    sound_bytes=$(awk -v d="${V_DURATION:-0}" -v r="$A_RATE" -v c="$channels" 'BEGIN { printf "%d", d * r * c * 2 }')
  fi
  while [ "$running" = 1 ]; do
    running=0
    for k in "${!CONVERT_PIDS[@]}"; do
      if kill -0 "${CONVERT_PIDS[$k]}" 2>/dev/null; then running=1; continue; fi
      [ -n "${CONVERT_PIDS[$k]}" ] || continue
      if ! wait "${CONVERT_PIDS[$k]}"; then failed=$k; fi
      CONVERT_PIDS[$k]=""
    done
    [ -z "$failed" ] || break
    done=0
    local sampled=1 projected=$sound_bytes
    for ((k = 0; k < pieces; k++)); do
      local n size=0
      n=$(progress_frames "$CONVERT_WORK/progress-$k")
      done=$((done + (n < regions[k] ? n : regions[k])))
      [ -f "$CONVERT_WORK/piece-$k.avi" ] && size=$(stat -c %s "$CONVERT_WORK/piece-$k.avi")
      if [ "$n" -ge 26 ] && [ "$size" -gt 0 ]; then
        projected=$((projected + size * regions[k] / n))
      else
        sampled=0
      fi
    done
    if [ "$estimated" = 0 ] && [ "$sampled" = 1 ] && [ "$copy" = 0 ]; then
      estimated=$projected
      free=$(free_bytes "$FOLDER")
      printf "\r%-60s\r" ""; printf '  the AVI will be about %d MB (%d MB free on its disk)\n' "$(fmt_mb "$projected")" "$(fmt_mb "${free:-0}")"
      # Never made: an AVI the pane would stop playing after its first
      # gigabyte.  The pieces and the joined file are on the disk at once.
      if [ $((projected * 11 / 10)) -gt "$PANE_LIMIT" ]; then
        abandon_conversion
        echo "$ME: the AVI would be about $(fmt_mb "$projected") MB, and the pane plays no more than the first 1024 MB of an AVI: nothing is kept.  $(smaller_hint)" >&2
        return 1
      fi
      if [ -n "$free" ] && [ $((projected * 2 + 4194304)) -gt $((free + $(du -sb "$CONVERT_WORK" | cut -f1))) ]; then
        abandon_conversion
        echo "$ME: the conversion needs about $(fmt_mb $((projected * 2))) MB on the disk of $FOLDER, which has $(fmt_mb "$free") MB free: nothing is kept; free some space, or give a FOLDER on another disk." >&2
        return 1
      fi
    fi
    [ "$shown" -gt 0 ] && show_progress "$done" "$shown" "$start_ms"
    [ "$running" = 0 ] || sleep 0.25
  done
  if [ -n "$failed" ]; then
    echo
    local what="piece $((failed + 1)) of $pieces"
    [ "$failed" -lt "$pieces" ] || what="the sound"
    local log="$CONVERT_LOGS/piece-$failed.log"
    [ "$failed" -lt "$pieces" ] || log="$CONVERT_LOGS/sound.log"
    conversion_failed "$log" "$what"
    abandon_conversion
    return 1
  fi

  # A piece that coded fewer pictures than planned (a damaged stretch the
  # decoder skipped after a seek) would shift the pieces after it: the
  # whole is done again in one pass, where each picture keeps its slot.
  local short=""
  for ((k = 0; k < pieces; k++)); do
    if [ "$k" -lt $((pieces - 1)) ] || ! { by_count || [ "$copy" = 1 ]; }; then
      [ "$(progress_frames "$CONVERT_WORK/progress-$k")" = "${PIECE_COUNT[$k]}" ] || short=$k
    fi
  done
  if [ -n "$short" ] && [ "$pieces" -gt 1 ]; then
    echo
    echo "  piece $((short + 1)) of $pieces coded fewer pictures than planned: converting again in one pass"
    abandon_conversion
    ZARBEL_CONVERT_JOBS=1 convert_video "$out"
    return
  fi

  # Where the pieces join, and the stretches coded again for that.
  local join="part 0 0 $total" line what id a b
  if [ "$pieces" -gt 1 ]; then
    join=$(for ((k = 0; k < pieces; k++)); do
             echo "$k ${PIECE_FROM[$k]} ${firsts[$((k + 1))]:-$total} $(piece_keys "$k")"
           done | plan_join)
    local redo_pids=() redo_ids=() r
    while read -r what id a b; do
      [ "$what" = redo ] || continue
      start_piece "$id" "$a" "$b"
      redo_pids+=($!) redo_ids+=("$id")
    done <<<"$join"
    for r in "${!redo_pids[@]}"; do
      wait "${redo_pids[$r]}" && continue
      echo
      conversion_failed "$CONVERT_LOGS/piece-${redo_ids[$r]}.log" "a piece coded again"
      abandon_conversion
      return 1
    done
    # Each part's key frames where the whole has them, or the encoder did
    # not decide as the join took it: done again in one pass.
    local wanted got
    while read -r what id a b; do
      [ "$what" = part ] || continue
      wanted=$(awk -v a="$a" -v b="$b" '$1 == "key" && $2 >= a && $2 < b { printf " %d", $2 }' <<<"$join")
      got=$(piece_keys "$id" | tr ' ' '\n' | awk -v a="$a" -v b="$b" 'NF && $1 >= a && $1 < b { printf " %d", $1 }')
      if [ "$wanted" != "$got" ]; then
        echo
        echo "  the pieces' key frames do not join as one pass would have them: converting again in one pass"
        abandon_conversion
        ZARBEL_CONVERT_JOBS=1 convert_video "$out"
        return
      fi
    done <<<"$join"
  fi
  # Each part from its first picture's slot to the next part's, in the
  # slots of its own file.
  local slot_a slot_b
  : >"$list"
  while read -r what id a b; do
    [ "$what" = part ] || continue
    if by_count || [ "$copy" = 1 ]; then slot_a=$a slot_b=$b
    else read -r slot_a slot_b <<<"$(awk -v a="$a" -v b="$b" 'NR - 1 == a { x = $2 } NR - 1 == b { y = $2 } END { print x + 0, y + 0 }' "$plan")"; fi
    [ "$a" != 0 ] || slot_a=0
    printf "file '%s'\ninpoint %s\n" "piece-$id.avi" "$(slot_time $((slot_a - PIECE_BASE[$id])))" >>"$list"
    if [ "$b" -lt "$total" ]; then
      printf 'outpoint %s\nduration %s\n' "$(slot_time $((slot_b - PIECE_BASE[$id])))" "$(slot_time $((slot_b - slot_a)))" >>"$list"
    fi
  done <<<"$join"

  # The pieces joined by stream copy, and the sound beside them.
  local part="$CONVERT_WORK/joined.avi"
  # The progress line ends with the whole, or where a short source ended.
  if [ "$done" -lt $((shown - 2 - shown / 100)) ]; then echo
  else printf '\r  100 %%  %d/%d frames, 0:00 left \n' "$done" "$done"; fi
  if ! ffmpeg -nostdin -y -v error -f concat -safe 0 -i "$list" "${sound[@]}" -map 0:v -c copy -f avi "$part" \
       2>"$CONVERT_LOGS/join.log" 9>&-; then
    conversion_failed "$CONVERT_LOGS/join.log" "joining the pieces"
    abandon_conversion
    return 1
  fi
  if more_than_one_riff "$part"; then
    echo "$ME: the AVI came to $(fmt_mb "$(stat -c %s "$part")") MB, more than the first 1024 MB the pane plays: nothing is kept.  $(smaller_hint)" >&2
    abandon_conversion
    return 1
  fi
  CONVERTED_FRAMES=$(ffprobe -v error -select_streams v:0 -count_packets -show_entries stream=nb_read_packets -of csv=p=0 "$part")
  mv -f "$part" "$out" || { abandon_conversion; return 1; }
  local seconds=$((SECONDS - start)) size
  size=$(stat -c %s "$out")
  echo "Converted in $(fmt_time "$seconds") with $pieces piece(s) in parallel: $CONVERTED_FRAMES frames of ${w}x$h at $RATE fps, $(fmt_mb "$size") MB."
  abandon_conversion
  trap - INT TERM
}
