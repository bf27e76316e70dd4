# shellcheck shell=bash
# The user's own reaction-time offsets, measured once by scripts/calibrate.sh
# and given to every song folder scripts/time-song.sh makes.  Sourced.
#
# They live in the user's configuration folder, as the [timing] section of
# Zarbel.ini (CR LF lines, as the program writes them):
#   ${XDG_CONFIG_HOME:-~/.config}/zarbel/offsets.ini

user_offsets_file() {
  printf '%s/zarbel/offsets.ini' "${XDG_CONFIG_HOME:-$HOME/.config}"
}

# The [timing] section of an INI file, as its lines without CR; empty when
# it has none.
timing_section_of() {  # INI
  [ -f "$1" ] || return 0
  tr -d '\r' <"$1" | awk '/^\[/ { on = (tolower($0) == "[timing]") } on'
}

# Keeps the offsets a song folder's Zarbel.ini holds as the user's own; says
# which, or that there were none.
keep_user_offsets() {  # FOLDER
  local section file
  section=$(timing_section_of "$1/Zarbel.ini")
  file=$(user_offsets_file)
  if ! printf '%s\n' "$section" | grep -q '_offset_ms='; then
    echo "No offsets kept: the program was left without keeping the measure."
    return 1
  fi
  mkdir -p "$(dirname "$file")" || return 1
  printf '%s\n' "$section" | sed 's/$/\r/' >"$file.part" && mv -f "$file.part" "$file" || return 1
  echo "Your offsets, kept in $file for every song time-song.sh makes:"
  printf '%s\n' "$section" | grep '_offset_ms=' | sed 's/^/  /'
}

# Gives the user's offsets to a song folder.  Choice: a folder whose
# Zarbel.ini already has its own [timing] section (set in its dialog) keeps it.
give_user_offsets() {  # FOLDER
  local file section
  file=$(user_offsets_file)
  [ -f "$file" ] || return 0
  [ -z "$(timing_section_of "$1/Zarbel.ini")" ] || return 0
  section=$(timing_section_of "$file")
  [ -n "$section" ] || return 0
  printf '%s\n' "$section" | sed 's/$/\r/' >>"$1/Zarbel.ini" || return 1
  echo "Your reaction-time offsets ($file) go into $1/Zarbel.ini."
}
