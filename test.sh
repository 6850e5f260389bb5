#!/usr/bin/env bash
# Installs what the build and the tests need, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh test
./scripts/build.sh tests
ctest --preset tests
# Every reader of the game's files, fed odd bytes for a while.
./scripts/fuzz_smoke.sh 10
# The same tests once more under AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer,
# except the real-window test, and the install tests, which stop the game from outside where no leak
# check runs.
./scripts/build.sh sanitize
ctest --preset sanitize

