#!/usr/bin/env bash
# Installs the Debian packages a task needs, if any is missing:
#   scripts/setup.sh play    building and running the game
#   scripts/setup.sh build   that, and building the tests, benchmarks and fuzz targets
#   scripts/setup.sh test    that, and the tools the tests run
#   scripts/setup.sh windows cross-compiling for Windows and running the result under Wine, and SDL2
#                            built for it (scripts/sdl_build.sh)
#   scripts/setup.sh web     compiling for the web, the three browsers the tests drive and their
#                            drivers (npm), and SDL2 built for it
# As root it installs them; as anyone else it prints the command to run and stops.
set -euo pipefail

play_packages=(g++ make cmake ninja-build pkg-config libsdl2-dev libx11-dev)
# GoogleTest and Google Benchmark; clang and its runtime: the fuzz targets and their sanitizers;
# clang-format: the house style, which the tests' build looks for.
build_packages=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev clang-format)
# Xvfb, xauth (which xvfb-run needs), xdotool, ImageMagick and x11-utils (xprop): the real window,
# driven, photographed and asked for its class and icon. Mesa's DRI drivers (llvmpipe): the
# renderer path without a graphics card. weston: the Wayland compositor, with weston-screenshooter.
# desktop-file-utils, appstream and dpkg-dev: checking the installed desktop files and building the
# .deb. lintian, devscripts (hardening-check), groff and man-db: checking the packages and the
# manual page. Node.js: the test of the web page's local server. shellcheck: every script checked.
# libxtst-dev: the latency benchmark's own presses through XTest.
test_packages=(xvfb xauth xdotool imagemagick x11-utils libgl1-mesa-dri weston desktop-file-utils appstream
               dpkg-dev lintian devscripts groff man-db nodejs shellcheck libxtst-dev)
# MinGW-w64 with POSIX threads, its tools, Wine to run what it builds, NSIS for the installer, and
# Info-ZIP, whose zip (unlike CMake's) can leave the times of its entries out.
windows_packages=(cmake ninja-build pkg-config g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 nsis zip)
# Emscripten; the three browser engines the web tests drive: Chromium headless, Firefox and WebKit
# (WebKitGTK, through its WebDriver) in windows under Xvfb; PulseAudio: Firefox's sound output.
web_packages=(cmake ninja-build pkg-config emscripten chromium firefox-esr webkit2gtk-driver xvfb xauth pulseaudio)

case ${1:-} in
  play) packages=("${play_packages[@]}") ;;
  build) packages=("${play_packages[@]}" "${build_packages[@]}") ;;
  test) packages=("${play_packages[@]}" "${build_packages[@]}" "${test_packages[@]}") ;;
  windows) packages=("${windows_packages[@]}") ;;
  web) packages=("${web_packages[@]}") ;;
  *) echo "usage: $0 play|build|test|windows|web" >&2; exit 2 ;;
esac

# Elsewhere nothing can be set up: neither the packages nor the SDL2 built from Debian's source.
if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "quorvalen: setup.sh sets up Debian only, and this is no Debian system; $1 needs: ${packages[*]}" >&2
  exit 1
fi
missing=()
for package in "${packages[@]}"; do
  [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" = "install ok installed" ] || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "quorvalen: some packages are missing; install them as root with:" >&2
    echo "apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  # Other installs may hold the package lock for a while.
  apt-get -o DPkg::Lock::Timeout=300 update
  apt-get -o DPkg::Lock::Timeout=300 install -y --no-install-recommends "${missing[@]}"
fi

# The cross-compiling tasks also build SDL2 for their target once, into the user's cache folder.
cd "$(dirname "$0")/.."
case $1 in
  windows) scripts/sdl_build.sh windows ;;
  # The browser's driver, as the lock file pins it; the machine's own Node.js and npm run it. npm ci
  # starts from an empty folder each time, so the tree it made is kept while the lock file is the
  # one it was made from.
  web) if ! cmp -s tests/web/package-lock.json tests/web/node_modules/.made-from-lock; then
         # From inside the folder, not with --prefix, which would also move npm's global settings
         # (the machine's certificate authorities among them) to a folder that has none.
         (cd tests/web && npm ci --no-audit --no-fund)
         cp tests/web/package-lock.json tests/web/node_modules/.made-from-lock
       fi
       scripts/sdl_build.sh web ;;
esac
