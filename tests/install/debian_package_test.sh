#!/usr/bin/env bash
# cpack -G DEB makes quorvalen_<version>_<arch>.deb from the build: the launcher, the game, its
# data and the desktop files under /usr, depending on the SDL2 and X11 libraries; unpacked, its
# launcher starts the game. Usage: debian_package_test.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
. "$(dirname "$0")/support.sh"

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1) ||
  fail "cpack failed: $(cat "$work/cpack.log")"
deb=$work/package/quorvalen_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$work/package")"

contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for path in ./usr/bin/quorvalen ./usr/libexec/quorvalen/quorvalen ./usr/share/quorvalen/quorvalen.egf \
  ./usr/share/quorvalen/theme.sgt ./usr/share/applications/$app_id.desktop ./usr/share/metainfo/$app_id.metainfo.xml \
  ./usr/share/icons/hicolor/256x256/apps/$app_id.png; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quorvalen ] && [ "$(field Version)" = "$version" ] ||
  fail "the package is $(field Package) $(field Version)"
depends=$(field Depends)
for library in libsdl2-2.0-0 libx11-6 libc6; do
  grep -qE "(^|, )$library( |,|$)" <<<"$depends" || fail "the package does not depend on $library: $depends"
done

# The package's tree run where it was unpacked, as a moved /usr.
dpkg-deb -x "$deb" "$work/root"
play_until_score_file "$work/home/.local/share/quorvalen/hiscr.dat" HOME="$work/home" "$work/root/usr/bin/quorvalen"
