#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a few seconds from an empty corpus:
# a quick check that no reader of the game's files crashes on odd bytes.
# scripts/fuzz_smoke.sh [seconds per target]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
CXX=clang++ ./scripts/build.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVALEN_FUZZ=ON \
  -DQUORVALEN_TESTS=OFF -DQUORVALEN_BENCH=OFF
for target in build-fuzz/fuzz/*_fuzz; do
  corpus=$(mktemp -d)
  echo "fuzzing $(basename "$target") for ${seconds}s"
  "$target" -max_total_time="$seconds" -max_len=4096 -print_final_stats=0 "$corpus" 2>&1 | tail -n 1
  rm -rf "$corpus"
done
