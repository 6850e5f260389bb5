#!/usr/bin/env bash
# The installed launcher as players start it, from a folder of their own with a home of their
# own: it keeps each player's high score in their XDG data folder, beside links to the installed
# data, and still runs once the install has moved. Usage: launcher_test.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
# shellcheck source=support.sh
. "$(dirname "$0")/support.sh"

prefix=$work/usr
install_to "$prefix"

# Every link in the player's folder points at the data of the install at $1.
links_point_into() {
  local player=$1 install=$2 data
  for data in "$install"/share/games/quorvalen/*; do
    [ "$(readlink "$player/$(basename "$data")")" = "$data" ] ||
      fail "$player/$(basename "$data") does not link to $data"
  done
}

# As the desktop menu starts it: the entry's command, found in the PATH.
command=$(sed -n 's/^Exec=//p' "$prefix/share/applications/$app_id.desktop")
home1=$work/home1
player1=$home1/.local/share/quorvalen
play_until_score_file "$player1/hiscr.dat" HOME="$home1" PATH="$prefix/games:$PATH" $command
links_point_into "$player1" "$prefix"
[ "$(stat -c %a "$player1")" = 700 ] || fail "$player1 is open to others: mode $(stat -c %a "$player1")"
[ ! -e "$prefix/share/games/quorvalen/hiscr.dat" ] || fail "the high score was written into the install"

# An absolute XDG_DATA_HOME holds the player's folder; a relative one is no path by the XDG rules.
play_until_score_file "$work/xdg/quorvalen/hiscr.dat" HOME="$work/home2" XDG_DATA_HOME="$work/xdg" "$prefix/games/quorvalen"
[ ! -e "$work/home2/.local" ] || fail "with XDG_DATA_HOME set, the launcher still wrote into HOME"
play_until_score_file "$work/home3/.local/share/quorvalen/hiscr.dat" HOME="$work/home3" XDG_DATA_HOME=relative/data \
  "$prefix/games/quorvalen"

# A second player gets a high-score file of their own; the first one's stays as it was.
cp "$player1/hiscr.dat" "$work/player1-score"
play_until_score_file "$work/home4/.local/share/quorvalen/hiscr.dat" HOME="$work/home4" "$prefix/games/quorvalen"
[ ! "$player1/hiscr.dat" -ef "$work/home4/.local/share/quorvalen/hiscr.dat" ] || fail "two players share one high-score file"
cmp -s "$player1/hiscr.dat" "$work/player1-score" || fail "the second player's game changed the first one's score"

# A second install, started through a symlink such as ~/bin/quorvalen: the first player's links
# are pointed at it, though the first install is still there.
cp -a "$prefix" "$work/second"
mkdir "$work/links"
ln -s "$work/second/games/quorvalen" "$work/links/quorvalen"
rm "$player1/hiscr.dat"
play_until_score_file "$player1/hiscr.dat" HOME="$home1" "$work/links/quorvalen"
links_point_into "$player1" "$work/second"

# That install moved as a whole: it still runs, and the links follow it.
mv "$work/second" "$work/moved"
prefix=$work/moved
rm "$player1/hiscr.dat"
play_until_score_file "$player1/hiscr.dat" HOME="$home1" "$prefix/games/quorvalen"
links_point_into "$player1" "$prefix"

# A data file the player put in place of a link is theirs, and stays.
rm "$player1/hiscr.dat" "$player1/theme.sgt"
cp "$prefix/share/games/quorvalen/theme.sgt" "$player1/theme.sgt"
play_until_score_file "$player1/hiscr.dat" HOME="$home1" "$prefix/games/quorvalen"
[ -f "$player1/theme.sgt" ] && [ ! -L "$player1/theme.sgt" ] || fail "the player's own theme.sgt was replaced"
