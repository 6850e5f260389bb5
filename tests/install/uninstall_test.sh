#!/usr/bin/env bash
# build/uninstall.cmake takes away everything cmake --install put in place and every folder it
# made, leaving no empty folder, in a prefix or a DESTDIR stage, but keeps what was there before:
# another program's files, an empty folder such as /usr/local/games, and the players' own folders.
# Usage: uninstall_test.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
# shellcheck source=support.sh
. "$(dirname "$0")/support.sh"

# A fresh prefix: nothing of it is left.
prefix=$work/fresh/usr
install_to "$prefix"
cmake -P "$build/uninstall.cmake" >/dev/null
[ ! -e "$work/fresh/usr" ] || fail "left in a fresh prefix: $(cd "$work/fresh/usr" && find . | sort)"

# Staged with DESTDIR, and removed with the same DESTDIR: the stage is empty again.
mkdir "$work/stage"
DESTDIR=$work/stage cmake --install "$build" --prefix /usr >/dev/null
[ -x "$work/stage/usr/games/quorvalen" ] || fail "nothing was staged in DESTDIR"
DESTDIR=$work/stage cmake -P "$build/uninstall.cmake" >/dev/null
[ -z "$(ls -A "$work/stage")" ] || fail "left in DESTDIR: $(cd "$work/stage" && find . | sort)"

# A prefix in use: only the game goes.
prefix=$work/used
mkdir -p "$prefix/games" "$prefix/share/applications" "$prefix/share/icons/hicolor/48x48/apps"
touch "$prefix/share/applications/other.desktop" "$prefix/share/icons/hicolor/48x48/apps/other.png"
before=$(cd "$prefix" && find . | sort)
install_to "$prefix"
play_until_score_file "$work/home/.local/share/quorvalen/hiscr.dat" HOME="$work/home" "$prefix/games/quorvalen"
cmake -P "$build/uninstall.cmake" >/dev/null
after=$(cd "$prefix" && find . | sort)
[ "$after" = "$before" ] || fail "the prefix was
$before
and is now
$after"
[ -f "$work/home/.local/share/quorvalen/hiscr.dat" ] || fail "the player's high score was removed"
