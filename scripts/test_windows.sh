#!/usr/bin/env bash
# The Windows stage of the tests: installs the cross toolchain, Wine and SDL2 for Windows
# (scripts/setup.sh windows), builds and packages the windows preset, and runs under Wine, in a
# throwaway prefix, with a hard timeout on every Wine call:
#   - the unit tests a Windows machine runs, each binary once (ctest --preset windows);
#   - the real game from the unpacked zip beside the Linux build, in Xvfb (tests/windows/game_test.sh);
#   - its flips timed (the figure is printed);
#   - the game with its files at fault (tests/windows/file_faults_test.sh);
#   - the installer and uninstaller (tests/windows/installer_test.sh).
# Screenshots and logs stay in build/windows/wine_tests. Exits non-zero, saying why, on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
say() { echo "test_windows.sh: $*"; }
fail() {
  say "$*" >&2
  exit 1
}

./scripts/setup.sh windows
# Xvfb, xdotool and ImageMagick drive and watch the game, and GoogleTest's sources build its tests;
# Info-ZIP's zip writes the package.
./scripts/setup.sh test
for tool in xvfb-run xdotool import compare zip; do
  command -v "$tool" >/dev/null || fail "$tool is missing; install it with: apt-get install xvfb xdotool imagemagick zip"
done

# The Linux build the Windows game is held against: the one the tests built, or the game alone.
linux=build/tests/bin
if [ ! -x "$linux/quorvalen" ]; then
  ./scripts/build.sh release >/dev/null
  linux=build/release/bin
fi

build_started=$SECONDS
mkdir -p build
timeout 1800 cmake --workflow --preset windows >build/windows.log 2>&1 ||
  { tail -n 40 build/windows.log >&2; fail "the Windows build failed (build/windows.log)"; }
say "Windows build and packages: $((SECONDS - build_started)) s"
version=$(sed -n 's/^project(Quorvalen VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
zip=$PWD/build/windows/quorvalen-$version-win64.zip
setup=$PWD/build/windows/quorvalen-$version-win64-setup.exe
hold_file=$PWD/build/windows/tests/windows/hold_file.exe
[ -f "$zip" ] && [ -f "$setup" ] || fail "the packages are not in build/windows"

# A prefix and a home of the tests' own, where ALSA's default device writes what Wine plays to a
# file: Wine finds no sound card here, and the game's mix is checked in that file.
wine_started=$SECONDS
work=$PWD/build/windows/wine_tests
rm -rf "$work"
mkdir -p "$work/home" "$work/prefix"
export WINEPREFIX=$work/prefix HOME=$work/home WINEDEBUG=-all SOUND_FILE=$work/sound.raw
# Wine reads file names in the locale's character set; the tests' names beyond ASCII are UTF-8.
export LC_ALL=C.UTF-8
printf 'pcm.!default {\n  type file\n  slave.pcm "null"\n  file "%s"\n  format "raw"\n}\n' "$SOUND_FILE" >"$HOME/.asoundrc"
# Wine's services inherit the output of the call that starts them: they start into nothing. Its
# desktop stays on the display it began on: Wine starts within each display's session and ends with
# it. The prefix goes with the folder at the next run.
end_wine() { timeout 30 wineserver -k >/dev/null 2>&1 || true; }
trap end_wine EXIT
start_wine='timeout 30 wineserver -p600 >/dev/null 2>&1 && timeout 120 wine wineboot >/dev/null 2>&1'
timeout 180 xvfb-run -a bash -c "$start_wine" || fail "Wine did not make its prefix"
end_wine
say "a fresh Wine prefix: $((SECONDS - wine_started)) s"

step_started=$SECONDS
timeout 900 ctest --preset windows >"$work/unit_tests.log" 2>&1 ||
  { tail -n 60 "$work/unit_tests.log" >&2; fail "the unit tests failed under Wine ($work/unit_tests.log)"; }
say "unit tests under Wine passed: $((SECONDS - step_started)) s"

end_wine

# Each test in an Xvfb of its own screen size, with Wine started on it, and in a folder of its own
# for its screenshots.
on_display() {
  local size=$1 name=$2 step_started=$SECONDS
  shift 2
  mkdir -p "$work/$name"
  timeout 600 xvfb-run -a -s "-screen 0 ${size}x24" bash -c "$start_wine"' && exec "$@"' on_display \
    "$@" "$work/$name" >"$work/$name.log" 2>&1 ||
    { tail -n 30 "$work/$name.log" >&2; fail "$name failed ($work/$name.log)"; }
  grep -v '^ ' "$work/$name.log" | grep -E 'dB|sound in play|pacing|passed' || true
  end_wine
  say "$name: $((SECONDS - step_started)) s"
}
on_display 1280x1024 game tests/windows/game_test.sh "$zip" "$PWD/$linux"
# 600 flips timed by the processor path, in a folder of their own (bash -c: the program, then the
# folder on_display adds). Wine's Direct3D draws on the processor here, and cannot keep up with them.
on_display 1280x1024 pacing bash -c 'cd "$1" && exec env WINEDLLOVERRIDES=d3d9,d3d10core,d3d11,d3d12,dxgi,opengl32= \
  timeout 120 wine "$0"' "$PWD/build/windows/tests/windows/flip_pacing.exe"
on_display 800x600 file_faults tests/windows/file_faults_test.sh "$zip" "$hold_file"
on_display 800x600 installer tests/windows/installer_test.sh "$setup" "$hold_file"
say "Wine stage: $((SECONDS - wine_started)) s; whole Windows stage: $((SECONDS - started)) s"
