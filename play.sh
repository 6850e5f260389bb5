#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh play
./scripts/build.sh release
cd build/release/bin
exec ./quorvalen
