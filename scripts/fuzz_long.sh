#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, cuts seed corpora from the built data files, and runs
# each target for as long as asked, keeping what it finds interesting for the next run.
# scripts/fuzz_long.sh SECONDS [TARGET...]   (targets: archive high_score wav packed_sound; all by
# default)
# FUZZ_CORPUS (default build/fuzz/corpus) holds a corpus folder per target; FUZZ_MAX_LEN (default
# 65536) is the longest input tried; FUZZ_DATA is a folder of built data files to cut the seeds
# from (by default they are built into build/fuzz/bin). A crash or a hang stops the run with its input kept in
# build/fuzz/crashes/ and the end of the fuzzer's log shown.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: scripts/fuzz_long.sh SECONDS [TARGET...]}
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(archive high_score wav packed_sound)
corpus=${FUZZ_CORPUS:-build/fuzz/corpus}
max_len=${FUZZ_MAX_LEN:-65536}

data=${FUZZ_DATA:-build/fuzz/bin}

# Only the fuzz targets and the seed cutter, and the data files when none are given.
build_targets=(archive_fuzz high_score_fuzz wav_fuzz packed_sound_fuzz quorvalen_fuzz_seeds)
[ -n "${FUZZ_DATA:-}" ] || build_targets+=(quorvalen_assets)
scripts/configure.sh fuzz
cmake --build --preset fuzz -j"$(nproc)" --target "${build_targets[@]}" >/dev/null
rm -rf build/fuzz/seeds
build/fuzz/fuzz/quorvalen_fuzz_seeds "$data" build/fuzz/seeds
mkdir -p build/fuzz/crashes build/fuzz/logs

for name in "${targets[@]}"; do
  mkdir -p "$corpus/$name"
  log=build/fuzz/logs/$name.log
  echo "fuzzing $name for ${seconds}s"
  # A single input that takes ten seconds counts as a hang.
  if ! "build/fuzz/fuzz/${name}_fuzz" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
    -artifact_prefix="build/fuzz/crashes/$name-" -print_final_stats=1 "$corpus/$name" "build/fuzz/seeds/$name" \
    >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "$name failed; its input is in build/fuzz/crashes/"
    exit 1
  fi
  grep -E '^stat::number_of_executed_units|^Done' "$log" | tail -n 1
done
