#!/usr/bin/env bash
# The web build's tests, one stage of ./test.sh: installs what is missing, builds the web preset,
# plays the four stored replays with the game's code built for the web under Node.js, photographs
# the Linux build's screens under Xvfb, then plays the page served from 127.0.0.1 in the three
# browser engines and holds it against them: Chromium (headless) and Firefox (in a window under
# Xvfb), each on a desktop and on a phone in both orientations, and WebKit (WebKitGTK, in a window
# under Xvfb); in Chromium also the load on a slowed phone, Lighthouse's audit, a new release
# replacing the kept page, the page's storage, and its sound while hidden; tests/web/page_test.js,
# phone_test.js, load_test.js, lighthouse_test.js and update_test.js say what they check. Prints the
# figures (weight, first frame, pacing, main thread, PSNR, the load's times and bytes, Lighthouse's)
# and exits non-zero with a message on any failure.
# The screenshots and figures stay in build/web/test/.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=stage_helpers.sh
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

# The checks in one engine, under a time limit, on a desktop and (Chromium and Firefox, whose
# drivers send touches) on a phone: page_test and phone_test SECONDS ENGINE [a command to run it under].
page_test() {
  timeout "$1" "${@:3}" node tests/web/page_test.js "$2" build/web/site "$out/linux" build/tests/tests/high_score_file "$out" build/tests/bin
}
phone_test() {
  timeout "$1" "${@:3}" node tests/web/phone_test.js "$2" build/web/site build/tests/bin "$out"
}
# Chromium only: its DevTools protocol shows the bytes of every file a page gets.
update_test() {
  timeout "$1" node tests/web/update_test.js build/web/site build/tests/tests/high_score_file "$out"
}
# Firefox and WebKit draw WebGL only in a window: they run under Xvfb, where the machine's Mesa
# draws it on the processor (headless Chromium has SwiftShader of its own).
in_window=(scripts/on_display.sh "-screen 0 1280x1024x24")

# One engine at a time: side by side, two browsers drawing on the processor share its two cores, and
# the pacing of each falls (Firefox's to 43 frames a second beside WebKit, WebKit's to 58 beside
# Firefox's phone).
say "the page in Chromium"
timed "the page in Chromium" page_test 600 chromium || failed "the page in Chromium (above)"
say "the page on a phone, in Chromium"
timed "the page on a phone, in Chromium" phone_test 600 chromium || failed "the page on a phone in Chromium (above)"
# The load on a phone whose processor is slowed four times, on emulated 4G networks and offline, and
# Lighthouse's audit, both in Chromium, one at a time, for their times.
say "the page's load on a slowed phone, in Chromium"
timed "the page's load in Chromium" timeout 900 node tests/web/load_test.js build/web/site build/tests/bin "$out" ||
  failed "the page's load on a phone in Chromium (above)"
say "Lighthouse's audit of the page"
timed "Lighthouse" timeout 900 node tests/web/lighthouse_test.js build/web/site "$out" || failed "Lighthouse's audit of the page (above)"
say "the page's updates, storage and sound in the background, in Chromium"
timed "the page's updates in Chromium" update_test 600 || failed "the page's updates, storage or sound in the background in Chromium (above)"

# Firefox and WebKit in a fresh home (a full path, as the sound server wants), so that nothing of
# the machine's user reaches them. Firefox's audio runs only while it plays to a sound output, and on
# a machine with no sound card its audio context stays suspended, whatever its settings: it gets a
# sound server of its own whose one output plays into nothing. (Headless Chromium and WebKitGTK run
# their audio without one.)
home=$PWD/$out/home
sound=$PWD/$out/sound
mkdir -p "$home"
mkdir -m 700 "$sound"
HOME=$home XDG_RUNTIME_DIR=$sound pulseaudio --daemonize -n --exit-idle-time=-1 --load=module-null-sink \
  --load=module-native-protocol-unix --log-target=file:"$out/sound.log" || failed "the sound server did not start"
trap 'XDG_RUNTIME_DIR=$sound pulseaudio --kill 2>/dev/null || true' EXIT
export HOME=$home XDG_RUNTIME_DIR=$sound
say "the page in Firefox"
timed "the page in Firefox" page_test 900 firefox "${in_window[@]}" || failed "the page in Firefox (above)"

say "the page on a phone, in Firefox"
timed "the page on a phone, in Firefox" phone_test 600 firefox "${in_window[@]}" || failed "the page on a phone in Firefox (above)"
say "the page in WebKit"
timed "the page in WebKit" page_test 900 webkit "${in_window[@]}" || failed "the page in WebKit (above)"
say "passed; figures:"
for engine in chromium firefox webkit; do
  echo "  $engine:"
  sed 's/^/    /' "$out/figures-$engine.txt"
done
for engine in chromium firefox; do
  echo "  $engine as a phone:"
  sed 's/^/    /' "$out/phone-figures-$engine.txt"
done
echo "  the load, chromium as a slowed phone, and Lighthouse:"
sed 's/^/    /' "$out/load-figures-chromium.txt"
echo "  chromium, updates and sound in the background:"
sed 's/^/    /' "$out/update-figures-chromium.txt"
