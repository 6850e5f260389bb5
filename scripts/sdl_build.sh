#!/usr/bin/env bash
# Builds SDL2 from Debian's source package for a target the game is cross-compiled for, as a static
# library, and installs it into the user's cache folder, where cmake/toolchains/TARGET.cmake finds it:
#   scripts/sdl_build.sh windows|web
# An SDL2 found there complete is kept (remove the folder after changing how it is built); one whose
# build was cut short, which has no stamp yet, is built afresh.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:-}
toolchain=cmake/toolchains/$target.cmake
case $target in
  windows) seed= ;;
  # SDL's configure makes 159 checks, each a test program that emcc compiles and links in seconds,
  # 13 minutes in all; their answers for Emscripten are given instead.
  web) seed=cmake/toolchains/sdl_web_checks.cmake ;;
  *) echo "usage: $0 windows|web" >&2; exit 2 ;;
esac
version=$(<cmake/toolchains/sdl_version)
prefix=${XDG_CACHE_HOME:-$HOME/.cache}/quorvalen/sdl2-$version-$target
stamp=$prefix/complete.stamp

build() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  scripts/sdl_source.sh "$work" "$version"
  rm -rf "$prefix"
  # Static, so that a program needs no SDL2.dll beside it; SDL2main comes too, which on Windows
  # turns the program's main into the WinMain that Windows starts.
  cmake -S "$work/SDL2-$version" -B "$work/build" -G Ninja --toolchain "$PWD/$toolchain" \
        ${seed:+-C "$PWD/$seed"} -DQUORVALEN_BUILDING_SDL=ON \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  cmake --build "$work/build" -j"$(nproc)"
  cmake --install "$work/build"
}

# The cache is shared by every checkout of the user's: one build at a time for each target, and a
# run that waited finds the SDL2 built. The build does not inherit the lock, which a server it
# leaves running (Wine's) would otherwise hold.
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
if [ ! -f "$stamp" ]; then
  build 9>&-
  touch "$stamp"
fi
