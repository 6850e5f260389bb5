#!/usr/bin/env bash
# The Windows stage of the tests: installs the cross toolchain, Wine and SDL2 for Windows
# (scripts/setup.sh windows), builds and packages the windows preset, and runs under Wine, in a
# throwaway prefix, on one 1280 x 1024 Xvfb where Wine is started once, with a hard timeout on every
# Wine call:
#   - the unit tests a Windows machine runs, each binary once (ctest --preset windows);
#   - the real game from the unpacked zip beside the Linux build (tests/windows/game_test.sh);
#   - its flips timed (the figure is printed);
#   - the game with its files at fault (tests/windows/file_faults_test.sh);
#   - the installer and uninstaller (tests/windows/installer_test.sh).
# Screenshots and logs stay in build/windows/wine_tests. Exits non-zero, saying why, on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=stage_helpers.sh
source scripts/stage_helpers.sh
source tests/app/xvfb_helpers.sh

version=$(sed -n 's/^project(Quorvalen VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
zip=$PWD/build/windows/quorvalen-$version-win64.zip
setup=$PWD/build/windows/quorvalen-$version-win64-setup.exe
hold_file=$PWD/build/windows/tests/windows/hold_file.exe
flip_pacing=$PWD/build/windows/tests/windows/flip_pacing.exe
work=$PWD/build/windows/wine_tests

if [ "${1:-}" != --on-display ]; then
  ./scripts/setup.sh windows
  # Xvfb, xdotool and ImageMagick drive and watch the game, and GoogleTest's sources build its tests;
  # Info-ZIP's zip writes the package.
  ./scripts/setup.sh test
  for tool in xvfb-run xdotool import compare zip; do
    command -v "$tool" >/dev/null || failed "$tool is missing; install it with: apt-get install xvfb xdotool imagemagick zip"
  done

  # The Linux build the Windows game is held against: the one the tests built, or the game alone.
  linux=build/tests/bin
  if [ ! -x "$linux/quorvalen" ]; then
    ./scripts/build.sh release >/dev/null
    linux=build/release/bin
  fi

  mkdir -p build
  build_windows() {
    timeout 1800 cmake --workflow --preset windows >build/windows.log 2>&1 ||
      { tail -n 40 build/windows.log >&2; failed "the Windows build failed (build/windows.log)"; }
  }
  timed "Windows build and packages" build_windows
  [ -f "$zip" ] && [ -f "$setup" ] || failed "the packages are not in build/windows"

  # A prefix and a home of the tests' own, where ALSA's default device writes what Wine plays to a
  # file: Wine finds no sound card here, and the game's mix is checked in that file. The prefix goes
  # with the folder at the next run.
  rm -rf "$work"
  mkdir -p "$work/home" "$work/prefix"
  export WINEPREFIX=$work/prefix HOME=$work/home WINEDEBUG=-all SOUND_FILE=$work/sound.raw
  # Wine reads file names in the locale's character set; the tests' names beyond ASCII are UTF-8.
  export LC_ALL=C.UTF-8
  printf 'pcm.!default {\n  type file\n  slave.pcm "null"\n  file "%s"\n  format "raw"\n}\n' "$SOUND_FILE" >"$HOME/.asoundrc"
  # The rest on the display, with this stage's clock.
  timed "Wine stage" under_xvfb "-screen 0 1280x1024x24" scripts/test_windows.sh --on-display "$PWD/$linux" "$SECONDS"
  exit
fi

# On the display: Wine started once, as every step finds it. Its services inherit the output of the
# call that starts them, so they start into nothing; its desktop stays on the display it began on,
# and goes with it.
linux=$2
SECONDS=$3
end_wine() { timeout 30 wineserver -k >/dev/null 2>&1 || true; }
trap end_wine EXIT
start_wine() { timeout 30 wineserver -p600 >/dev/null 2>&1 && timeout 120 wine wineboot >/dev/null 2>&1; }
timed "Wine started in a fresh prefix" start_wine || failed "Wine did not start"

# Runs one step, its output into $work/NAME.log, and shows the figures it printed; on failure the
# end of its log.
step() {
  local name=$1
  shift
  "$@" >"$work/$name.log" 2>&1 || { tail -n 40 "$work/$name.log" >&2; failed "$name failed ($work/$name.log)"; }
  grep -v '^ ' "$work/$name.log" | grep -E 'dB|sound in play|pacing|passed' || true
}
# 600 flips timed by the processor path, in the folder $1. Wine's Direct3D draws on the processor
# here, and cannot keep up with them.
time_flips() (cd "$1" && exec env WINEDLLOVERRIDES=d3d9,d3d10core,d3d11,d3d12,dxgi,opengl32= timeout 120 wine "$flip_pacing")

# Each step but the unit tests keeps its screenshots in a folder of its own.
mkdir "$work/game" "$work/pacing" "$work/file_faults" "$work/installer"
timed "unit tests" step unit_tests timeout 900 ctest --preset windows
timed "game" step game timeout 600 tests/windows/game_test.sh "$zip" "$linux" "$work/game"
timed "pacing" step pacing time_flips "$work/pacing"
timed "file faults" step file_faults timeout 600 tests/windows/file_faults_test.sh "$zip" "$hold_file" "$work/file_faults"
timed "installer" step installer timeout 600 tests/windows/installer_test.sh "$setup" "$hold_file" "$work/installer"
