#!/usr/bin/env bash
# Builds SDL2 from Debian's source package for a target the game is cross-compiled for, as a static
# library, and installs it into the user's cache folder, where cmake/toolchains/TARGET.cmake finds it:
#   scripts/sdl_build.sh windows|web
# An SDL2 there that this script built from the same files is kept; one built from other files, or
# one whose build was cut short (its stamp is written last), is built afresh.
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
fingerprint=$(cat scripts/sdl_build.sh scripts/sdl_source.sh cmake/toolchains/cached_sdl.cmake "$toolchain" $seed | sha256sum)
if [ "$(cat "$stamp" 2>/dev/null)" = "$fingerprint" ]; then
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
scripts/sdl_source.sh "$work" "$version"
rm -rf "$prefix"
# Static, so that a program needs no SDL2.dll beside it; SDL2main comes too, which on Windows turns
# the program's main into the WinMain that Windows starts.
cmake -S "$work/SDL2-$version" -B "$work/build" -G Ninja --toolchain "$PWD/$toolchain" \
      ${seed:+-C "$PWD/$seed"} -DQUORVALEN_BUILDING_SDL=ON \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
cmake --build "$work/build" -j"$(nproc)"
cmake --install "$work/build"
echo "$fingerprint" >"$stamp"
