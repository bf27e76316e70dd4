#!/usr/bin/env bash
# Installs what is missing, builds both halves and runs every test: the
# native unit tests under ASan+UBSan and under Valgrind, the fuzz corpus
# replay, and the end-to-end scenarios of the Windows program under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

# The includes go down the layer table before anything is built.
scripts/check-layers.sh

scripts/install-deps.sh

cmake --preset native >/dev/null
cmake --build --preset native
ctest --preset native

# Once more without sanitizers, under Valgrind's memcheck: no leak, no error.
cmake --preset valgrind >/dev/null
cmake --build --preset valgrind
valgrind -q --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect \
  build/valgrind/zarbel_tests --gtest_brief=1

cmake --preset windows >/dev/null
cmake --build --preset windows

# The end-to-end suite is part of every run: when it cannot run, say what is
# missing and fail, rather than pass without it.
for tool in wine wineboot wineserver Xvfb xdotool import convert ffmpeg pgrep; do
  command -v "$tool" >/dev/null || { echo "test-all: FAILED: the end-to-end suite needs '$tool'" >&2; exit 1; }
done
# time-song.sh against the inputs users give it (Wine stood in).
bash tests/scripts/time_song_inputs.sh
bash tests/e2e/run.sh
