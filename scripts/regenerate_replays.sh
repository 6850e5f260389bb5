#!/usr/bin/env bash
# After a change that is meant to change how the game plays: plays every stored replay's keys
# again, prints each outcome field that changed and stores the new outcomes.
#   scripts/regenerate_replays.sh [record]   record: also make the keys anew from their recipes
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build --preset tests --target replay_tool
build/tests/tests/replay_tool "${1:-rewrite}"
git --no-pager diff --stat -- tests/app/replays
