#!/usr/bin/env bash
# Fuzzes each target for the given number of seconds (default 60) with
# libFuzzer, ASan and UBSan, starting from the seed corpus, and prints the
# executions done.  New crashing inputs are left in build/fuzz/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in tests/fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZARBEL_FUZZ=ON -DZARBEL_SANITIZE=ON >/dev/null
cmake --build build/fuzz --target "${targets[@]}" >/dev/null

for t in "${targets[@]}"; do
  work="build/fuzz/corpus-$t"
  mkdir -p "$work"
  cp -n tests/fuzz/corpus/"$t"/* "$work"/ 2>/dev/null || true
  log="build/fuzz/$t.log"
  status=0
  (cd build/fuzz && ./"$t" -max_total_time="$seconds" -print_final_stats=1 "corpus-$t" >"$t.log" 2>&1) || status=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  if [ $status -eq 0 ]; then verdict="no finding"; else verdict="FINDING (see $log)"; fi
  echo "$t: $runs executions in ${seconds}s, $verdict"
done
