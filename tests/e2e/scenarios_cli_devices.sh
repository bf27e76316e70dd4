# zarbel-gen.exe under Wine, given ports, printers and other spellings of its
# own files: each refused at once with exit 2, no input touched, no wait on
# a port.

zarbel_gen_devices() {
  local dir="$E2E_WORK/cli-devices"
  mkdir -p "$dir"
  write_text_file "$dir/in.txt" $'&a &b\n'
  write_text_file "$dir/clicks.frm" $'1 2\n3 4\n'
  cp "$dir/in.txt" "$dir/in.before"
  cp "$dir/clicks.frm" "$dir/clicks.before"
  local gen="$BUILD/zarbel-gen.exe" args code
  # Each line: the three arguments, separated by '|'.
  local cases=(
    'in.txt|COM1|out.sub'
    'in.txt|COM1:x|out.sub'
    'in.txt|com2.txt:flux|out.sub'
    'LPT1:|clicks.frm|out.sub'
    'in.txt|AUX|out.sub'
    'in.txt|NUL|out.sub'
    'in.txt|clicks.frm|IN.TXT'
    'in.txt|clicks.frm|.\clicks.frm.'
  )
  for args in "${cases[@]}"; do
    IFS='|' read -r -a argv <<<"$args"
    rm -f "$dir/out.sub"
    (cd "$dir" && timeout 20 wine "$gen" "${argv[@]}" 2>"$dir/stderr.txt" </dev/null)
    code=$?
    # zarbel-gen says why on every exit but 0: a silent failure is Wine's own
    # start going wrong on a loaded machine, and the command is run again.
    if [ "$code" != 0 ] && [ "$code" != 2 ] && [ ! -s "$dir/stderr.txt" ]; then
      note "wine ended with $code and said nothing for ${argv[*]}: run again"
      (cd "$dir" && timeout 20 wine "$gen" "${argv[@]}" 2>"$dir/stderr.txt" </dev/null)
      code=$?
    fi
    check_eq "$code" "2" "exit code for zarbel-gen.exe ${argv[*]} ($(tr -d '\r' <"$dir/stderr.txt" | head -n1))"
    cmp -s "$dir/in.txt" "$dir/in.before" || fail "the lyrics changed (${argv[*]})"
    cmp -s "$dir/clicks.frm" "$dir/clicks.before" || fail "the click log changed (${argv[*]})"
    [ -e "$dir/out.sub" ] && fail "a subtitle file was written (${argv[*]})"
  done
}
scenario "zarbel-gen.exe given COM1, COM1:x, LPT1:, AUX, NUL or an output spelt as an input: exit 2 at once, inputs kept" zarbel_gen_devices
