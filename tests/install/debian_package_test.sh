#!/usr/bin/env bash
# cpack -G DEB makes quorvalen_<version>_<arch>.deb (the command in /usr/games, the game, its
# manual page and desktop files, depending on the SDL2 and X11 libraries) and
# quorvalen-data_<version>_all.deb (the pictures and sounds in /usr/share/games/quorvalen);
# unpacked together, the launcher starts the game. Usage: debian_package_test.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
# shellcheck source=support.sh
. "$(dirname "$0")/support.sh"

make_packages "$work/package"

has_paths() {
  local package=$1 path contents
  shift
  contents=$(dpkg-deb -c "$package" | awk '{ print $6 }')
  for path; do
    grep -qxF "$path" <<<"$contents" || fail "$(basename "$package") lacks $path"
  done
}
has_paths "$deb" ./usr/games/quorvalen ./usr/libexec/quorvalen/quorvalen ./usr/share/applications/$app_id.desktop \
  ./usr/share/metainfo/$app_id.metainfo.xml ./usr/share/icons/hicolor/256x256/apps/$app_id.png \
  ./usr/share/man/man6/quorvalen.6.gz ./usr/share/doc/quorvalen/copyright ./usr/share/doc/quorvalen/changelog.gz
has_paths "$data_deb" ./usr/share/games/quorvalen/quorvalen.egf ./usr/share/games/quorvalen/theme.sgt \
  ./usr/share/doc/quorvalen-data/copyright ./usr/share/doc/quorvalen-data/changelog.gz
! dpkg-deb -c "$deb" | grep -q '/usr/share/games/' || fail "the game's package holds data that belongs in quorvalen-data"

field() { dpkg-deb -f "$1" "$2"; }
[ "$(field "$deb" Package)" = quorvalen ] && [ "$(field "$deb" Version)" = "$version" ] ||
  fail "the package is $(field "$deb" Package) $(field "$deb" Version)"
[ "$(field "$data_deb" Architecture)" = all ] || fail "quorvalen-data is for $(field "$data_deb" Architecture)"
depends=$(field "$deb" Depends)
for library in libsdl2-2.0-0 libx11-6 libc6 "quorvalen-data (= $version)"; do
  grep -qE "(^|, )$(sed 's/[().]/\\&/g' <<<"$library")( |,|$)" <<<"$depends" || fail "the package does not depend on $library: $depends"
done

# The binary in the package is stripped; its symbols are in the build's separate file, found
# through the debug link.
dpkg-deb -x "$deb" "$work/root"
game=$work/root/usr/libexec/quorvalen/quorvalen
! readelf -S "$game" | grep -q '\.symtab' || fail "the packaged game is not stripped"
readelf -p .gnu_debuglink "$game" 2>/dev/null | grep -q ' quorvalen\.debug' ||
  fail "the packaged game has no debug link to quorvalen.debug"
readelf -S "$build/quorvalen.debug" | grep -q '\.debug_info' || fail "$build/quorvalen.debug holds no debug information"

# The packages' tree run where it was unpacked, as a moved /usr.
dpkg-deb -x "$data_deb" "$work/root"
play_until_score_file "$work/home/.local/share/quorvalen/hiscr.dat" HOME="$work/home" "$work/root/usr/games/quorvalen"
