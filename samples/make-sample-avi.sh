#!/usr/bin/env bash
# Makes a sample AVI to sync the sample lyrics against: a 30-second test card
# with a running counter, in Microsoft Video 1, which the playback control
# plays on Windows and under Wine alike (MJPEG does not open under Wine).
#   samples/make-sample-avi.sh OUTPUT.avi [WIDTHxHEIGHT] [SECONDS]
set -euo pipefail
out=${1:?usage: make-sample-avi.sh OUTPUT.avi [WIDTHxHEIGHT] [SECONDS]}
ffmpeg -loglevel error -y -f lavfi -i "testsrc=size=${2:-320x240}:rate=25" -t "${3:-30}" \
  -c:v msvideo1 -pix_fmt rgb555le "$out"
