# shellcheck shell=bash
# Helpers for runs of the real game, sourced by them: a copy of the game to run, and under Xvfb
# screenshots of the root window with ImageMagick, keys with xdotool, and checks retried until a
# deadline.

# Copies the built game and its data from the folder $1 into a fresh folder, $work, which goes
# when the script ends: the game writes its high score where it runs.
copy_game() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cp "$1"/quorvalen "$1"/quorvalen.egf "$1"/*.sgt "$work"/
}

# Runs a command under an X server of its own, Xvfb with the given screen ("-screen 0 800x600x24").
on_display=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)/on_display.sh
under_xvfb() { "$on_display" "$@"; }

# Starts ./quorvalen in the background, its standard error into the file $1, with any VAR=VALUE
# after it in its environment (or env's options); $game is its process.
start_game() {
  game_errors=$1
  shift
  env "$@" ./quorvalen 2>"$game_errors" &
  game=$!
}

# The sourcing test names itself in $test_name.
# shellcheck disable=SC2154
# Ends the test, saying why; once a game was started, also whether it still runs and what it said.
fail() {
  echo "$test_name: $*" >&2
  if [ -n "${game_errors:-}" ]; then
    if kill -0 "$game" 2>/dev/null; then echo "$test_name: the game still runs" >&2; else echo "$test_name: the game has ended" >&2; fi
    echo "$test_name: the game's standard error ($game_errors):" >&2
    tail -n 20 "$game_errors" | sed 's/^/  /' >&2
  fi
  exit 1
}
# A screenshot of the whole screen, as NAME.png.
shot() { import -window root "$1.png"; }
# Mean brightness (0 to 1) of a screenshot, or of the given crop of it.
brightness() { convert "$1.png" ${2:+-crop "$2"} -colorspace gray -format "%[fx:mean]" info:; }
brighter_than() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
differ() { [ "$(compare -metric AE "$1.png" "$2.png" null: 2>&1 || true)" != "0" ]; }
# Presses a key for 50 ms, in one xdotool run: a second process could start late on a busy
# machine and hold the key past the game's 200 ms pauses.
press() { xdotool keydown "$1" sleep 0.05 keyup "$1"; }
# Retries a check every 0.2 s until it holds or the seconds run out.
within() {
  local seconds=$1; shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.2
  done
}
title_shows() { shot title && brighter_than "$(brightness title)" 0.01; }
screen_changed_from() { shot "$2" && differ "$1" "$2"; }
# From the title, shot as $1.png, into play: Enter on the title, the menu and the intro card, each
# step seen on the screen; leaves play.png.
into_play() {
  press Return
  within 5 screen_changed_from "$1" menu || fail "Enter did not leave the title"
  press Return
  within 5 screen_changed_from menu card || fail "Enter did not leave the menu"
  sleep 1.2  # the intro card takes no key for a second
  press Return
  within 5 screen_changed_from card play || fail "Enter did not leave the intro card"
}
