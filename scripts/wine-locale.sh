# Sourced by the scripts that start Wine.  Wine takes its 8-bit code page
# from the Unix locale, and the charset of Unix file names too: the program
# runs under a Western UTF-8 locale whatever the user's own, so that its
# code page is 1252 and names keep their accents.  A locale that is not
# generated still gives Wine its code page but cuts the names' bytes to 7
# bits ("é" becomes "C)"), so en_US.UTF-8 is taken only when it exists, else
# C.UTF-8, which Wine also reads as Western.
western_wine_locale() {
  local available
  available=$(locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]')
  if printf '%s\n' "$available" | grep -qxE 'en_us\.utf-?8'; then
    echo en_US.UTF-8
  elif printf '%s\n' "$available" | grep -qxE 'c\.utf-?8'; then
    echo C.UTF-8
  else
    echo en_US.UTF-8
  fi
}

# True when the locale is generated on this machine (ru_RU.UTF-8 and the
# like, as `locale -a` spells them).
locale_generated() {  # NAME
  local want
  want=$(printf '%s' "$1" | tr '[:upper:]' '[:lower:]' | sed 's/utf-8$/utf8/')
  locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | grep -qxF "$want"
}
