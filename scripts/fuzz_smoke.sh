#!/usr/bin/env bash
# A short fuzzing pass: every target for a few seconds from the seeds cut from the built data
# files, keeping no corpus: a quick check that no reader of the game's files fails on odd bytes.
# scripts/fuzz_smoke.sh [seconds per target]
set -euo pipefail
cd "$(dirname "$0")/.."
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
FUZZ_CORPUS=$corpus FUZZ_MAX_LEN=4096 ./scripts/fuzz_long.sh "${1:-10}"
