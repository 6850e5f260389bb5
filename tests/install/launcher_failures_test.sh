#!/usr/bin/env bash
# What the launcher says when it cannot start the game: one line naming the fault, exit status 1,
# nothing left behind, and the same words in a dialog when it was started from a desktop menu.
# Usage: launcher_failures_test.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
# shellcheck source=support.sh
. "$(dirname "$0")/support.sh"

prefix=$work/usr
install_to "$prefix"
touch "$work/a-file"
cp -a "$prefix" "$work/no-gong"
rm "$work/no-gong/share/games/quorvalen/gong.sgt"
cp -a "$prefix" "$work/no-game"
rm "$work/no-game/libexec/quorvalen/quorvalen"

# name | launcher | settings for env | the line on stderr
cases=(
  "data missing|$work/no-gong/games/quorvalen|HOME=$work/home|quorvalen: the game's data is missing: $work/no-gong/share/games/quorvalen/gong.sgt is not there; reinstall Quorvalen"
  "game missing|$work/no-game/games/quorvalen|HOME=$work/home|quorvalen: the game is missing: $work/no-game/libexec/quorvalen/quorvalen is not there; reinstall Quorvalen"
  "folder under a file|$prefix/games/quorvalen|HOME=$work/home XDG_DATA_HOME=$work/a-file|quorvalen: cannot make the folder $work/a-file/quorvalen: Not a directory"
  "no home|$prefix/games/quorvalen|-u HOME|quorvalen: HOME is not set, so there is no folder to keep the high score in"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name launcher setting expected <<<"$entry"
  run_from_start $setting "$launcher"
  [ "$status" != 124 ] || fail "$name: the game started"
  [ "$status" = 1 ] || fail "$name: exit status $status"
  [ "$(cat "$work/stderr")" = "$expected" ] || fail "$name: expected the one line: $expected; got: $(cat "$work/stderr")"
  [ ! -s "$work/stdout" ] || fail "$name: wrote to stdout: $(cat "$work/stdout")"
  [ ! -e "$work/home" ] || fail "$name: made a folder although it could not start the game"
  nothing_left_in_start
done

# Started from a desktop menu (no terminal, a display): the line shows in a dialog as well.
mkdir "$work/dialogs"
cat >"$work/dialogs/zenity" <<'SCRIPT'
#!/bin/sh
printf '%s\n' "$@" >"$DIALOG_LOG"
SCRIPT
chmod +x "$work/dialogs/zenity"
status=0
timeout 20 env HOME="$work/home" DISPLAY=:99 DIALOG_LOG="$work/dialog.log" PATH="$work/dialogs:$PATH" \
  "$work/no-gong/games/quorvalen" </dev/null >/dev/null 2>&1 || status=$?
[ "$status" = 1 ] || fail "with a dialog: exit status $status"
[ -f "$work/dialog.log" ] || fail "no dialog was shown"
grep -qxF -- "--text=the game's data is missing: $work/no-gong/share/games/quorvalen/gong.sgt is not there; reinstall Quorvalen" \
  "$work/dialog.log" || fail "the dialog said: $(cat "$work/dialog.log")"
