# shellcheck shell=bash
# Helpers for the Windows stage's runs of the real game under Wine in Xvfb, sourced after
# tests/app/xvfb_helpers.sh. scripts/test_windows.sh gives them a throwaway WINEPREFIX and HOME.
# Every Wine call has a hard timeout, and its output goes to files: Wine's own services inherit it,
# and a pipe would wait for them to end.

# Presses a key for 120 ms: under Wine the game's reads pass through more layers, and on a busy
# machine it can miss a key held only 50 ms. It still stays short of the 200 ms pause after the
# title, so no key reaches the screen after the one it was meant for.
press() { xdotool keydown "$1" sleep 0.12 keyup "$1"; }

# Runs a Windows program to its end: wine_run SECONDS PROGRAM [ARGS...]
wine_run() {
  local seconds=$1
  shift
  timeout -k 5 "$seconds" wine "$@"
}

# Starts quorvalen.exe in the folder $1, its standard error into the file $2, with any VAR=VALUE
# after them in its environment; $game is its process.
start_game() {
  local folder=$1
  game_errors=$2
  shift 2
  (cd "$folder" && exec env "$@" timeout -k 5 300 wine quorvalen.exe) >/dev/null 2>"$game_errors" &
  game=$!
}
game_runs() { kill -0 "$game" 2>/dev/null; }
game_ended() { ! game_runs; }
# Waits up to $1 seconds for the game to end; its exit status is then in $status.
# shellcheck disable=SC2034  # status is what the caller reads
wait_for_exit() {
  within "$1" game_ended || fail "the game did not end within $1 s"
  status=0
  wait "$game" || status=$?
}
# Ends the game if one was started and still runs (also as a script's exit trap).
stop_game() {
  [ -n "${game:-}" ] || return 0
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
}

# The game's own lines in the error file $1, without the carriage returns Windows ends them with:
# Wine's and ALSA's left out.
game_lines() { { grep '^quorvalen: ' "$1" || true; } | tr -d '\r'; }

# True once two screenshots in a row, taken as $1.png, are alike: a screen that waits for a key.
steady() {
  local previous=$1.before.png
  shot "$1"
  if [ -f "$previous" ] && ! differ "$1" "${previous%.png}"; then
    rm -f "$previous"
    return 0
  fi
  cp "$1.png" "$previous"
  return 1
}
# Waits for a steady screen other than the one in $2.png, left as $1.png.
wait_for_screen() {
  local name=$1 other=$2 seconds=$3
  rm -f "$name.before.png"
  within "$seconds" steady_and_not "$name" "$other" || fail "no screen after $other within $seconds s"
}
steady_and_not() { steady "$1" && differ "$1" "$2"; }
# Waits for the title, steady and bright, as title.png.
wait_for_title() {
  rm -f title.before.png
  within "$1" bright_and_steady title || fail "the title never showed: mean brightness $(brightness title)"
}
bright_and_steady() { steady "$1" && brighter_than "$(brightness "$1")" 0.01; }

# Peak signal-to-noise ratio of two pictures of one size in dB; "inf" when they are the same.
psnr() { { compare -metric PSNR "$1" "$2" null: 2>&1 || true; } | awk '{print $1}'; }
at_least_db() { [ "$1" = inf ] || awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }

# Presses the key $1 until the screen differs from $2.png, left as $3.png: for a key whose press,
# seen twice, does no more than once (Enter on the menu, whose intro card takes no key for a second;
# Enter on the card, which play ignores). A busy machine can keep the game from seeing one press.
press_until_changed() {
  for _ in 1 2 3; do
    press "$1"
    within 3 screen_changed_from "$2" "$3" && return 0
  done
  fail "$1 did not leave the screen in $2.png"
}

# From the menu, shot as menu.png, past the intro card into play, shot as play.png.
from_menu_into_play() {
  press_until_changed Return menu card
  # The intro card takes no key for its first second: the press is repeated until it does.
  press_until_changed Return card play
}

# From play, shot as play.png, out of it with Escape, past the game-over and final screens with
# Enter, and to the game's end.
from_play_to_the_end() {
  press Escape
  wait_for_screen over play 10
  press Return
  wait_for_screen final over 10
  press Return
  wait_for_exit 15
}

# The keys of a whole game, from the title, shot as title.png.
play_through() {
  press Return
  within 10 screen_changed_from title menu || fail "Enter did not leave the title"
  from_menu_into_play
  from_play_to_the_end
}
