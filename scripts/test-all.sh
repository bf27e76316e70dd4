#!/usr/bin/env bash
# Installs what is missing, builds both halves and runs every test: the
# native unit tests under ASan+UBSan, the fuzz corpus replay, and the
# end-to-end scenarios of the Windows program under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake --preset native >/dev/null
cmake --build --preset native
ctest --preset native

cmake --preset windows >/dev/null
cmake --build --preset windows

if [ -x tests/e2e/run.sh ]; then
  tests/e2e/run.sh
fi
