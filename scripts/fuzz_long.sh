#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, cuts seed corpora from the built data files, and runs
# each target for as long as asked, keeping what it finds interesting for the next run. The
# targets run side by side, as many at once as there are processor cores; at the end one table
# gives each target's executions, coverage, corpus and findings.
# scripts/fuzz_long.sh SECONDS [TARGET...]   (targets: archive high_score wav packed_sound; all by
# default)
# FUZZ_CORPUS (default build/fuzz/corpus) holds a corpus folder per target; FUZZ_MAX_LEN (default
# 65536) is the longest input tried; FUZZ_DATA is a folder of built data files to cut the seeds
# from (by default they are built into build/fuzz/bin); FUZZ_JOBS sets how many run at once. A
# crash or a hang is a finding: its input is kept in build/fuzz/crashes/ and the end of the
# fuzzer's log shown, and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: scripts/fuzz_long.sh SECONDS [TARGET...]}
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(archive high_score wav packed_sound)
corpus=${FUZZ_CORPUS:-build/fuzz/corpus}
max_len=${FUZZ_MAX_LEN:-65536}
jobs=${FUZZ_JOBS:-$(nproc)}
data=${FUZZ_DATA:-build/fuzz/bin}

# Only the fuzz targets and the seed cutter, and the data files when none are given.
build_targets=(archive_fuzz high_score_fuzz wav_fuzz packed_sound_fuzz quorvalen_fuzz_seeds)
[ -n "${FUZZ_DATA:-}" ] || build_targets+=(quorvalen_assets)
scripts/configure.sh fuzz
cmake --build --preset fuzz -j"$(nproc)" --target "${build_targets[@]}" >/dev/null
rm -rf build/fuzz/seeds
build/fuzz/fuzz/quorvalen_fuzz_seeds "$data" build/fuzz/seeds
mkdir -p build/fuzz/crashes build/fuzz/logs

# Runs one target for the time given; its log tells the rest.
fuzz() {
  local name=$1
  mkdir -p "$corpus/$name"
  touch "build/fuzz/logs/$name.start"  # what it finds is newer
  # A single input that takes ten seconds counts as a hang.
  "build/fuzz/fuzz/${name}_fuzz" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
    -artifact_prefix="build/fuzz/crashes/$name-" -print_final_stats=1 "$corpus/$name" "build/fuzz/seeds/$name" \
    >"build/fuzz/logs/$name.log" 2>&1
}

declare -A running
failed=()
for name in "${targets[@]}"; do
  while [ "$(jobs -pr | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  echo "fuzzing $name for ${seconds}s"
  fuzz "$name" &
  running[$name]=$!
done
for name in "${targets[@]}"; do
  wait "${running[$name]}" || failed+=("$name")
done

# One row a target: executions, then coverage as the fuzzer last reported it.
printf '%-12s %14s %10s %10s %12s %9s\n' target executions per-second coverage features findings
for name in "${targets[@]}"; do
  log=build/fuzz/logs/$name.log
  executions=$(sed -n 's/^stat::number_of_executed_units: //p' "$log" | tail -n 1)
  last=$(grep -E '^#[0-9]+.*cov: ' "$log" | tail -n 1)
  findings=$(find build/fuzz/crashes -name "$name-*" -newer "build/fuzz/logs/$name.start" 2>/dev/null | wc -l)
  printf '%-12s %14s %10s %10s %12s %9s\n' "$name" "${executions:-?}" \
    "$(( ${executions:-0} / seconds ))" "$(sed -n 's/.*cov: \([0-9]*\).*/\1/p' <<<"$last")" \
    "$(sed -n 's/.*ft: \([0-9]*\).*/\1/p' <<<"$last")" "$findings"
done
for name in "${failed[@]}"; do
  tail -n 40 "build/fuzz/logs/$name.log"
  echo "$name failed; its input is in build/fuzz/crashes/"
done
[ ${#failed[@]} -eq 0 ]
