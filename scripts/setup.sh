#!/usr/bin/env bash
# Installs the Debian packages a task needs, if any is missing:
#   scripts/setup.sh play    building and running the game
#   scripts/setup.sh build   that, and building the tests, benchmarks and fuzz targets
#   scripts/setup.sh test    that, and the tools the tests run
# As root it installs them; as anyone else it prints the command to run and stops.
set -euo pipefail

play_packages=(g++ make cmake ninja-build pkg-config libsdl2-dev libx11-dev)
# GoogleTest and Google Benchmark; clang and its runtime: the fuzz targets and their sanitizers.
build_packages=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev)
# Xvfb, xauth (which xvfb-run needs), xdotool, ImageMagick and x11-utils (xprop): the real window,
# driven, photographed and asked for its class and icon. Mesa's DRI drivers (llvmpipe): the
# renderer path without a graphics card. weston: the Wayland compositor, with weston-screenshooter.
# desktop-file-utils, appstream and dpkg-dev: checking the installed desktop files and building the
# .deb. lintian, devscripts (hardening-check), groff and man-db: checking the packages and the
# manual page.
test_packages=(xvfb xauth xdotool imagemagick x11-utils libgl1-mesa-dri weston desktop-file-utils appstream
               dpkg-dev lintian devscripts groff man-db)

case ${1:-} in
  play) packages=("${play_packages[@]}") ;;
  build) packages=("${play_packages[@]}" "${build_packages[@]}") ;;
  test) packages=("${play_packages[@]}" "${build_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 play|build|test" >&2; exit 2 ;;
esac

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "quorvalen: not a Debian system, so packages are not checked; the build needs: ${packages[*]}" >&2
  exit 0
fi
missing=()
for package in "${packages[@]}"; do
  [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" = "install ok installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "quorvalen: some packages are missing; install them as root with:" >&2
  echo "apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# Other installs may hold the package lock for a while.
apt-get -o DPkg::Lock::Timeout=300 update
apt-get -o DPkg::Lock::Timeout=300 install -y --no-install-recommends "${missing[@]}"
