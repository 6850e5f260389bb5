#!/usr/bin/env bash
# The real game in a real X server: the title shows, Enter leads through the menu and the intro
# card into play, Space fires, Escape ends the game, Enter twice closes the closing screens, the
# process exits 0 and leaves a valid high-score record. The window's icon is the installed 64 x 64
# icon. Usage: real_window_test.sh BIN_DIR ICON_64_PNG
set -euo pipefail
# shellcheck source=xvfb_helpers.sh
source "$(cd "$(dirname "$0")" && pwd)/xvfb_helpers.sh"

if [ "${1:-}" != "--inside" ]; then
  copy_game "$1"
  # An 800 x 600 screen shows the game's pixels one to one.
  under_xvfb "-screen 0 800x600x24" "$0" --inside "$work" "$(realpath "$2")"
  exit
fi

test_name="real window"
cd "$2"

start_game game.err

within 15 title_shows || fail "the title never showed: mean brightness $(brightness title)"

# The icon task bars and window switchers show: _NET_WM_ICON's width, height and ARGB pixels, as a
# picture to compare with the installed icon. Both hold the same RGB565 pixels, which SDL and the PNG
# writer widen to 8 bits a channel in their own ways, so the 5 and 6 bits are widened here once more
# as the PNG writer does.
window=$(xdotool search --name '^Quorvalen$' | head -1)
xprop -id "$window" -notype 32c _NET_WM_ICON | tr -d ',' | awk '
  function widen(value, bits,   kept) { kept = int(value / 2 ^ (8 - bits)); return kept * 2 ^ (8 - bits) + int(kept / 2 ^ (2 * bits - 8)) }
  $1 == "_NET_WM_ICON" && NF > 5 {
    printf "P3\n%d %d\n255\n", $3, $4
    for (i = 5; i <= NF; ++i) printf "%d %d %d\n", widen(int($i / 65536) % 256, 5), widen(int($i / 256) % 256, 6), widen($i % 256, 5)
  }' >window_icon.ppm
[ -s window_icon.ppm ] || fail "the window has no icon: $(xprop -id "$window" _NET_WM_ICON)"
[ "$(identify -format %wx%h window_icon.ppm)" = 64x64 ] || fail "the window's icon is $(identify -format %wx%h window_icon.ppm)"
icon_difference=$(compare -metric AE window_icon.ppm "$3" null: 2>&1 || true)
[ "$icon_difference" = 0 ] || fail "the window's icon differs from $3 in $icon_difference pixels"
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
wait $game || fail "the game exited with status $?"

# The record: score 1 (the file made at start-up) or the score of the shot that hit, and beside it
# its check value, score x 0.7071067811865476 + 1234.5. Neither holds a 0x0A here, so 12 bytes.
[ "$(stat -c %s hiscr.dat)" = 12 ] || fail "hiscr.dat is $(stat -c %s hiscr.dat) bytes"
score=$(od -An -tu4 -N4 hiscr.dat | tr -d ' ')
check=$(od -An -j4 -N8 -tf8 hiscr.dat | tr -d ' ')
awk -v s="$score" -v c="$check" 'BEGIN { d = c - (s * 0.7071067811865476 + 1234.5); exit !(s >= 1 && d * d < 1e-6) }' ||
  fail "hiscr.dat holds score $score with check value $check"
echo "real window: title, window icon, menu, intro card, play, shot, game over, final screen, exit 0"
