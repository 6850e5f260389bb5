#!/usr/bin/env bash
# Installs what the build and the tests need, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh test
./scripts/build.sh build -DCMAKE_BUILD_TYPE=Release -DQUORVALEN_TESTS=ON -DQUORVALEN_BENCH=ON
ctest --test-dir build --output-on-failure -j2
# Every reader of the game's files, fed odd bytes for a while.
./scripts/fuzz_smoke.sh 10
# The same tests once more under AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer,
# except the real-window test, and the install tests, which stop the game from outside where no leak
# check runs.
./scripts/build.sh build-sanitize -DCMAKE_BUILD_TYPE=Debug -DQUORVALEN_SANITIZE=ON -DQUORVALEN_TESTS=ON -DQUORVALEN_BENCH=OFF
ctest --test-dir build-sanitize --output-on-failure -j2 -LE '^(real-window|install)$'

