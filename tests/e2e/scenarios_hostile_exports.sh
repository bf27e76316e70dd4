# zarbel-gen.exe under Wine on names a hostile user gives it: an OUTPUT with
# a dot or a space at its end (which Windows drops) gets the format of the
# name Windows opens; file names in messages are UTF-8 once, whatever the
# name holds; a name cp1252 cannot hold is refused with a whole sentence.

zarbel_gen_trimmed_output() {
  local dir="$E2E_WORK/cli-trimmed"
  mkdir -p "$dir"
  write_text_file "$dir/in.txt" $'&Le &so&leil\n'
  write_text_file "$dir/clicks.frm" $'60 72\n74 90\n91 120\n'
  local gen="$BUILD/zarbel-gen.exe" name
  rm -f "$dir"/a.srt "$dir"/b.ass "$dir"/c.lrc
  for name in 'a.srt.' 'b.ass ' 'c.lrc. .'; do
    (cd "$dir" && timeout 60 wine "$gen" --fps 25 in.txt clicks.frm "$name" 2>"$dir/stderr.txt" </dev/null)
    check_eq "$?" "0" "exit code for the output '$name' ($(tr -d '\r' <"$dir/stderr.txt" | head -n1))"
  done
  check_eq "$(head -c 1 "$dir/a.srt")" "1" "the first byte of a.srt (the number of its first cue)"
  check_eq "$(head -n1 "$dir/b.ass" | tr -d '\r')" $'\xEF\xBB\xBF[Script Info]' "the first line of b.ass"
  check_eq "$(head -c 10 "$dir/c.lrc")" "[00:02.40]" "the first time of c.lrc (its first syllable, frame 60)"
  # A real reader takes the file that Windows named.
  if command -v ffprobe >/dev/null; then
    check_eq "$(ffprobe -v error -show_entries stream=codec_name -of csv=p=0 "$dir/a.srt")" "subrip" "ffprobe on a.srt"
  fi
}
scenario "zarbel-gen.exe: an OUTPUT ending in a dot or a space gets the format of the name Windows writes" zarbel_gen_trimmed_output

zarbel_gen_names_in_messages() {
  local dir="$E2E_WORK/cli-names"
  mkdir -p "$dir"
  write_text_file "$dir/in.txt" $'&a\n'
  write_text_file "$dir/clicks.frm" $'1 2\n'
  local gen="$BUILD/zarbel-gen.exe"
  # "vidéo" is in cp1252: its name comes back once in UTF-8.
  (cd "$dir" && timeout 60 wine "$gen" in.txt clicks.frm 'manque/vidéo.sub' 2>"$dir/stderr.txt" </dev/null)
  check_eq "$?" "1" "exit code for an output in a missing folder"
  check_eq "$(tr -d '\r' <"$dir/stderr.txt" | grep -c "manque.vidéo.sub'")" "1" "the name in UTF-8, once encoded"
  # "Ж" is not: the refusal is one whole sentence.
  (cd "$dir" && timeout 60 wine "$gen" in.txt clicks.frm 'Ж.sub' 2>"$dir/stderr.txt" </dev/null)
  check_eq "$?" "2" "exit code for a name cp1252 cannot hold"
  check_eq "$(tr -d '\r' <"$dir/stderr.txt" | head -n1)" \
    "zarbel-gen: 'Ж.sub' holds a character that cp1252, the program's text, cannot hold" "the refusal"
}
scenario "zarbel-gen.exe: names in messages are UTF-8 once; a name beyond cp1252 is refused in a whole sentence" zarbel_gen_names_in_messages
