#!/usr/bin/env bash
# The real game's screen under Xvfb on displays larger and smaller than its 800 x 600 frame: the
# title fills the largest 4:3 rectangle between black bars and matches the 800 x 600 title scaled
# by ImageMagick's area average, and so does the HUD of a play frame; a window passed over the
# game leaves no mark; Alt+Enter gives a window of 80% of the desktop (or at least 800 x 600) and
# back without the title moving on; the window's class is quorvalen. The small display runs at
# 16 bits a pixel, where the window's pixels are not 8 bits a channel.
# Usage: real_screen_test.sh BIN_DIR
set -euo pipefail
# shellcheck source=xvfb_helpers.sh
source "$(cd "$(dirname "$0")" && pwd)/xvfb_helpers.sh"

if [ "${1:-}" != "--inside" ]; then
  copy_game "$1"
  # display size and depth, and the window Alt+Enter gives on it
  under_xvfb "-screen 0 800x600x24" "$0" --inside "$work" 800x600 reference
  under_xvfb "-screen 0 1280x1024x24" "$0" --inside "$work" 1280x1024 1024x768
  under_xvfb "-screen 0 640x480x16" "$0" --inside "$work" 640x480 640x480
  exit
fi

test_name="real screen $3"
cd "$2"
width=${3%x*}
height=${3#*x}
window_size=$4

# The largest 4:3 rectangle of the display, centred: "width height x y".
shown_w=$((height * 4 / 3)); shown_h=$height
if [ $shown_w -gt $width ]; then shown_w=$width; shown_h=$((width * 3 / 4)); fi
shown_x=$(((width - shown_w) / 2)); shown_y=$(((height - shown_h) / 2))
shown="${shown_w}x${shown_h}+${shown_x}+${shown_y}"

# The root-mean-square difference (0 to 1) of two pictures.
difference() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p'; }
# True when picture $1 is the 800 x 600 reference $2 scaled by ImageMagick's area average to the
# size of $1. Rounding, and a 16-bit display's coarser channels, stay well under 3%; a frame
# left unscaled, cropped or shifted by a pixel differs by far more.
matches() {
  convert "$2" -scale "$(identify -format "%wx%h" "$1")!" expected.png
  local d; d=$(difference "$1" expected.png)
  [ -n "$d" ] && ! brighter_than "$d" 0.03
}
same_as() { shot "$2" && ! differ "$1" "$2"; }
geometry_is() { xdotool getwindowgeometry "$window" | grep -q "Geometry: $1\$"; }
# The window's part of a screenshot (import -window reads a 16-bit window's colours differently).
window_shows_title() {
  local position; position=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/+\1+\2/p')
  shot screen && convert screen.png -crop "$window_size$position" +repage windowed.png && matches windowed.png reference_title.png
}
# The HUD's score label: below row 575 and left of column 200 of the frame, where the scaled
# frame's pixel edges meet the display's, and which nothing changes while nobody fires.
hud_crop() { echo "$((200 * shown_w / 800))x$((25 * shown_h / 600))+${shown_x}+$((shown_y + 575 * shown_h / 600))"; }

start_game game.err
trap 'kill $game 2>/dev/null || true' EXIT
within 15 title_shows || fail "the title never showed: mean brightness $(brightness title)"

if [ "$window_size" = reference ]; then
  cp title.png reference_title.png
  into_play title
  convert play.png -crop "$(hud_crop)" +repage reference_hud.png
  brighter_than "$(brightness reference_hud)" 0.01 || fail "no HUD to compare with"
  exit
fi

convert title.png -crop "$shown" +repage title_shown.png
matches title_shown.png reference_title.png ||
  fail "the title in $shown differs from the 800 x 600 title scaled: $(difference title_shown.png expected.png)"
bars=()
[ $shown_y -gt 0 ] && bars+=("${width}x${shown_y}+0+0" "${width}x$((height - shown_y - shown_h))+0+$((shown_y + shown_h))")
[ $shown_x -gt 0 ] && bars+=("${shown_x}x${height}+0+0" "$((width - shown_x - shown_w))x${height}+$((shown_x + shown_w))+0")
for bar in "${bars[@]}"; do
  brighter_than "$(brightness title "$bar")" 0 && fail "the bar $bar is not black"
done

window=$(xdotool search --name '^Quorvalen$' | head -1)
xprop -id "$window" WM_CLASS | grep -q '"quorvalen", "quorvalen"' || fail "window class: $(xprop -id "$window" WM_CLASS)"

# Another window passes over the game and goes: the title is whole again.
convert -size 300x200 xc:magenta cover.png
display -geometry +40+40 cover.png &
cover=$!
within 5 screen_changed_from title covered || fail "the covering window never showed"
kill $cover
within 5 same_as title uncovered || fail "the covered part stayed: $(compare -metric AE title.png uncovered.png null: 2>&1) pixels differ"

# Alt+Enter, Alt let go before Enter: a window showing the whole title; again: fullscreen.
xdotool keydown alt keydown Return sleep 0.1 keyup alt sleep 0.1 keyup Return
within 5 geometry_is "$window_size" || fail "Alt+Enter gave no $window_size window: $(xdotool getwindowgeometry "$window")"
within 5 window_shows_title || fail "the window does not show the title scaled: $(difference windowed.png expected.png)"
xdotool keydown alt keydown Return sleep 0.1 keyup Return keyup alt
within 5 geometry_is "${width}x${height}" || fail "Alt+Enter did not go back to fullscreen: $(xdotool getwindowgeometry "$window")"
within 5 same_as title back || fail "fullscreen again, the title is not as it was"

into_play back
convert play.png -crop "$(hud_crop)" +repage hud.png
matches hud.png reference_hud.png || fail "the HUD differs from the 800 x 600 HUD scaled: $(difference hud.png expected.png)"
echo "$test_name: title and HUD fill $shown, bars black, class quorvalen, covered and restored, Alt+Enter window $window_size and back"
