#!/usr/bin/env bash
# Configures and builds into the given folder: scripts/build.sh DIR [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
shift
cmake -S . -B "$dir" "$@"
cmake --build "$dir" -j"$(nproc)"
