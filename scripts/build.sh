#!/usr/bin/env bash
# Configures and builds one of the presets in CMakePresets.json: scripts/build.sh PRESET [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1
shift
scripts/configure.sh "$preset" "$@"
cmake --build --preset "$preset" -j"$(nproc)"
