#!/usr/bin/env bash
# Installs what building, running and testing Zarbel need on Debian, as root
# (or through sudo).  Does nothing when everything is already there.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev valgrind python3
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
  wine wine64 fonts-wine xvfb xauth x11-utils xdotool imagemagick ffmpeg procps locales
)
# The Western locale the scripts run Wine under, and the Cyrillic and
# Japanese ones the end-to-end suite tries the program under.
LOCALES=(en_US ru_RU ja_JP)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

for l in "${LOCALES[@]}"; do
  if ! locale -a 2>/dev/null | grep -qix "$l\.utf-\?8"; then
    echo "Generating the locale $l.UTF-8"
    $SUDO localedef -i "$l" -f UTF-8 "$l.UTF-8"
  fi
done
