#!/usr/bin/env bash
# The web build's tests, one stage of ./test.sh: installs what is missing, builds the web preset,
# plays the four stored replays with the game's code built for the web under Node.js, photographs
# the Linux build's screens under Xvfb, then plays the page in headless Chromium served from
# 127.0.0.1 and holds it against them, on a desktop and on a phone in both orientations
# (tests/web/page_test.js and phone_test.js say what they check). Prints the figures (weight, first
# frame, pacing, main thread, PSNR) and exits non-zero with a message on any failure.
# The screenshots and figures stay in build/web/test/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stage_helpers.sh

# The Linux build's tools (Xvfb, ImageMagick) and the web's (Emscripten, Chromium, puppeteer-core,
# SDL2 for the web).
./scripts/setup.sh test
./scripts/setup.sh web

say "building the web page"
timeout 1800 scripts/build.sh web
say "the stored replays, under Node.js"
timeout 900 ctest --preset web || failed "the web build's tests (above): the include rules, or the stored replays"

say "the Linux build the page is held against"
scripts/configure.sh tests
timeout 1800 cmake --build --preset tests -j"$(nproc)" --target quorvalen quorvalen_assets high_score_file
# The web build's data files are made by its own asset builder, under Node.js.
for file in build/tests/bin/quorvalen.egf build/tests/bin/*.sgt; do
  cmp "$file" "build/web/bin/${file##*/}" || failed "the web build's ${file##*/} is not the Linux build's"
done
out=build/web/test
rm -rf "$out"
mkdir -p "$out"
timeout 120 tests/web/linux_screens.sh build/tests/bin "$out/linux" || failed "the Linux build's screens could not be taken"

say "the page in Chromium"
timeout 600 node tests/web/page_test.js build/web/site "$out/linux" build/tests/tests/high_score_file "$out" ||
  failed "the page in Chromium (above)"
say "the page on a phone, in Chromium"
timeout 600 node tests/web/phone_test.js build/web/site build/tests/bin "$out" || failed "the page on a phone (above)"
say "passed; figures:"
cat "$out/figures.txt" "$out/phone-figures.txt" | sed 's/^/  /'
