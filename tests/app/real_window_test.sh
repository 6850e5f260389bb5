#!/usr/bin/env bash
# The real game in a real X server: the title shows, Enter leads through the menu and the intro
# card into play, Space fires, Escape ends the game, Enter twice closes the closing screens, the
# process exits 0 and leaves a valid high-score record. Usage: real_window_test.sh BIN_DIR
set -euo pipefail
source "$(cd "$(dirname "$0")" && pwd)/xvfb_helpers.sh"

if [ "${1:-}" != "--inside" ]; then
  copy_game "$1"
  # An 800 x 600 screen shows the game's pixels one to one.
  xvfb-run -a -s "-screen 0 800x600x24" "$0" --inside "$work"
  exit
fi

test_name="real window"
cd "$2"

./quorvalen 2>game.err &
game=$!

within 15 title_shows || fail "the title never showed: mean brightness $(brightness title)"
into_play title

# Above the ship nothing moves in the first seconds of level 1 but the player's shots. A shot
# crosses this column in about half a second, so a look is tried a few times.
column=160x400+330+140
brighter_than 0.0001 "$(brightness play "$column")" || fail "the column above the ship is not empty before firing"
shot_seen() {
  xdotool keydown space
  sleep 0.1
  shot firing
  xdotool keyup space
  brighter_than "$(brightness firing "$column")" 0.0001
}
within 5 shot_seen || fail "Space fired no shot"

press Escape
within 5 screen_changed_from firing game_over || fail "Escape did not end the game"
sleep 0.3  # each closing screen takes no key for 200 ms
press Return
within 5 screen_changed_from game_over final || fail "Enter did not leave the game-over screen"
sleep 0.3
press Return
for _ in $(seq 50); do kill -0 $game 2>/dev/null || break; sleep 0.2; done
kill -0 $game 2>/dev/null && { kill $game; fail "the game did not end after the final screen"; }
wait $game || fail "the game exited with status $?: $(cat game.err)"

# The record: score 1 (the file made at start-up) or the score of the shot that hit, and beside it
# its check value, score x 0.7071067811865476 + 1234.5. Neither holds a 0x0A here, so 12 bytes.
[ "$(stat -c %s hiscr.dat)" = 12 ] || fail "hiscr.dat is $(stat -c %s hiscr.dat) bytes"
score=$(od -An -tu4 -N4 hiscr.dat | tr -d ' ')
check=$(od -An -j4 -N8 -tf8 hiscr.dat | tr -d ' ')
awk -v s="$score" -v c="$check" 'BEGIN { d = c - (s * 0.7071067811865476 + 1234.5); exit !(s >= 1 && d * d < 1e-6) }' ||
  fail "hiscr.dat holds score $score with check value $check"
echo "real window: title, menu, intro card, play, shot, game over, final screen, exit 0"
