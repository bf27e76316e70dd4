# zarbel-gen.exe under Wine: its messages keep their accents on a console
# (wide characters) and in a redirection (UTF-8 bytes).

zarbel_gen_accents() {
  local dir="$E2E_WORK/cli"
  mkdir -p "$dir"
  write_text_file "$dir/in.txt" $'&a &b\n'
  write_text_file "$dir/clicks.frm" $'1 2\n'
  local gen="$BUILD/zarbel-gen.exe" want="Erreur: Impossible d'écrire le fichier de sortie !"

  (cd "$dir" && wine "$gen" in.txt clicks.frm missing/out.sub 2>"$dir/stderr.txt")
  check_eq "$?" "1" "exit code for an output in a missing folder"
  check_eq "$(head -n1 "$dir/stderr.txt" | tr -d '\r')" "$want" "first line of standard error in a file"

  # script(1) gives the program a terminal, which Wine makes its console.
  (cd "$dir" && script -qec "wine '$gen' in.txt clicks.frm missing/out.sub" "$dir/console.log" >/dev/null)
  check_eq "$(grep -c "Impossible d'écrire" "$dir/console.log")" "1" "the message on the console, accent and all"
  check_eq "$(grep -c 'Ã' "$dir/console.log")" "0" "UTF-8 shown as cp1252 on the console"
}
scenario "zarbel-gen.exe: the accents of its messages on a Wine console and in a file" zarbel_gen_accents
