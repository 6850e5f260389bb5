#!/usr/bin/env bash
# cmake --install puts each file where the freedesktop and GNU conventions put it, and nothing
# else; the desktop entry and the AppStream metadata pass their validators and name the same id
# as the icons. Usage: installed_files_test.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
# shellcheck source=support.sh
. "$(dirname "$0")/support.sh"

prefix=$work/usr
install_to "$prefix"
cd "$prefix"

expected="./games/quorvalen
./libexec/quorvalen/quorvalen
./share/applications/$app_id.desktop
./share/doc/quorvalen/changelog.gz
./share/doc/quorvalen/copyright
./share/games/quorvalen/explosion1.sgt
./share/games/quorvalen/explosion2.sgt
./share/games/quorvalen/gong.sgt
./share/games/quorvalen/quorvalen.egf
./share/games/quorvalen/shot1.sgt
./share/games/quorvalen/shot2.sgt
./share/games/quorvalen/theme.sgt
./share/man/man6/quorvalen.6.gz
./share/metainfo/$app_id.metainfo.xml"
installed=$(find . ! -type d ! -path './share/icons/*' | sort)
[ "$installed" = "$expected" ] || fail "installed:
$installed
expected:
$expected"
[ -x games/quorvalen ] && [ -x libexec/quorvalen/quorvalen ] || fail "the launcher or the game is not executable"
# The licence and the changelog go with every copy.
grep -q '^License: Expat' share/doc/quorvalen/copyright || fail "the copyright file names no licence"
zcat share/doc/quorvalen/changelog.gz | head -n 1 | grep -qF "quorvalen ($version)" ||
  fail "the changelog does not open with version $version"

# Each icon is a PNG of the size its folder names; menus want 48, software centres 64 and 128.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'; }
for icon in share/icons/hicolor/*/apps/*; do
  folder=$(basename "$(dirname "$(dirname "$icon")")")
  [ "$(basename "$icon")" = "$app_id.png" ] || fail "$icon is not named after $app_id"
  [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "$icon is not a PNG"
  [ "$(png_size "$icon")" = "$folder" ] || fail "$icon is $(png_size "$icon"), not $folder"
done
for size in 16 48 64 128 256 512; do
  [ -f "share/icons/hicolor/${size}x$size/apps/$app_id.png" ] || fail "no icon of ${size}x$size"
done
# They are one picture: the largest one shows something, and each smaller one is it made smaller.
largest=share/icons/hicolor/512x512/apps/$app_id.png
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }
spread=$(identify -format '%[fx:standard_deviation]' "$largest")
below 0.1 "$spread" || fail "the 512x512 icon is nearly one colour: standard deviation $spread"
for icon in share/icons/hicolor/*/apps/*; do
  size=$(png_size "$icon")
  convert "$largest" -filter box -resize "$size" "$work/reference.png"
  # compare prints "absolute (relative)" and exits 1 when the pictures differ at all.
  difference=$(compare -metric RMSE "$work/reference.png" "$icon" null: 2>&1 || true)
  difference=${difference##*(}
  difference=${difference%)}
  below "$difference" 0.015 || fail "the $size icon is not the 512x512 one made smaller: RMSE $difference"
done

desktop=share/applications/$app_id.desktop
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Icon)" = "$app_id" ] || fail "the desktop entry shows the icon $(entry Icon)"
[ -x "games/$(entry Exec)" ] || fail "the desktop entry runs $(entry Exec), which is not in games/"
[ "$(entry StartupWMClass)" = quorvalen ] || fail "the desktop entry expects the window class $(entry StartupWMClass)"
[ "$(entry Categories)" = "Game;ArcadeGame;" ] || fail "the desktop entry is in $(entry Categories)"

metainfo=share/metainfo/$app_id.metainfo.xml
report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $report"
grep -qF "<id>$app_id</id>" "$metainfo" || fail "the metadata names another id"
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" || fail "the metadata launches another entry"
grep -qF "<release version=\"$version\"" "$metainfo" || fail "the metadata has no release of version $version"
grep -qF "<project_license>MIT</project_license>" "$metainfo" || fail "the metadata does not name the MIT licence"

# cmake --install --strip leaves no symbols in the game.
cmake --install "$build" --prefix "$work/stripped" --strip >/dev/null
! readelf -S "$work/stripped/libexec/quorvalen/quorvalen" | grep -q '\.symtab' || fail "cmake --install --strip left the symbols in"
