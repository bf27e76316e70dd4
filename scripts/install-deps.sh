#!/usr/bin/env bash
# Installs what building, running and testing Zarbel need on Debian.  Does
# nothing when everything is already there.  Only apt-get runs as root
# (through sudo when the user is not root), so that build/, run/ and the Wine
# prefixes stay the user's own.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ clang libgtest-dev valgrind python3
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
  wine wine64 fonts-wine xvfb xauth x11-utils xdotool imagemagick ffmpeg procps locales
  chromium  # the WebVTT export shown in a real browser
)
# The Western locale the scripts run Wine under, and the Cyrillic and
# Japanese ones the end-to-end suite tries the program under.
LOCALES=(en_US ru_RU ja_JP)

missing() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    echo "install-deps: these need root, and there is no sudo: $*" >&2
    exit 1
  fi
}

updated=""
install() {
  [ $# -gt 0 ] || return 0
  echo "Installing: $*"
  if [ -z "$updated" ]; then
    as_root apt-get update -qq
    updated=1
  fi
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@"
}

install $(missing "${PACKAGES[@]}")
# The fuzz targets need the sanitizer runtimes of the clang that is installed,
# whatever its version.
install $(missing "libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev")

for l in "${LOCALES[@]}"; do
  if ! locale -a 2>/dev/null | grep -qix "$l\.utf-\?8"; then
    echo "Generating the locale $l.UTF-8"
    as_root localedef -i "$l" -f UTF-8 "$l.UTF-8"
  fi
done
