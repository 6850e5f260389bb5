#!/usr/bin/env bash
# The real quorvalen.exe under Wine, unpacked from the zip into a folder named beyond ASCII, beside
# the Linux build on the same 1280 x 1024 display (run inside Xvfb; scripts/test_windows.sh sets
# WINEPREFIX, and a HOME whose ALSA device writes what Wine plays to $SOUND_FILE):
#   - the title, by SDL's renderer (Direct3D) and by the processor path (Direct3D and OpenGL taken
#     away from Wine), against the Linux processor path's: at least 44 dB PSNR;
#   - Enter pressed while Notepad has the focus leaves the title;
#   - Alt+Enter gives a window and fullscreen again, and the game never sees its Enter;
#   - the keys of the rest of a whole game, to the final screen and the end, as on Linux; hiscr.dat,
#     damaged before, then holds the same bytes as the Linux build's;
#   - the mix in play: what Wine's sound device took meanwhile is not silent.
# Usage: game_test.sh ZIP LINUX_BIN_DIR WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../app/xvfb_helpers.sh
source "$here/../app/xvfb_helpers.sh"
source "$here/wine_helpers.sh"
test_name="windows game"
zip=$1
linux=$2
cd "$3"
min_psnr=44
# Wine's Direct3D and OpenGL, taken away: SDL finds no renderer, and the game draws by processor.
no_renderer="WINEDLLOVERRIDES=d3d9,d3d10core,d3d11,d3d12,dxgi,opengl32="
trap stop_game EXIT

# The Linux build, with its high score damaged, so that it is written anew.
mkdir linux
cp "$linux"/quorvalen "$linux"/quorvalen.egf "$linux"/*.sgt linux/
printf 'damaged' >linux/hiscr.dat
(cd linux && exec env SDL_AUDIODRIVER=dummy timeout -k 5 120 ./quorvalen) 2>linux.err &
game=$!
game_errors=linux.err
wait_for_title 20
cp title.png linux_title.png
play_through
[ "$status" -eq 0 ] || fail "the Linux game ended with status $status"
# Where no window manager runs, SDL gives its window the focus to revert to none: the Linux game
# left the keys to no window at all. PointerRoot (1), as the X server starts, gives them again to
# the window under the pointer.
xdotool windowfocus 1

# The zip, unpacked where a German player might keep it.
folder="Spiele/Gr$(printf '\xc3\xb6\xc3\x9f')e $(printf '\xc3\xbc')"
mkdir -p "$folder"
mkdir unpacked
(cd unpacked && cmake -E tar xf "$zip")
mv unpacked/Quorvalen/* "$folder"/
printf 'damaged' >"$folder/hiscr.dat"

# The title by SDL's renderer.
start_game "$folder" renderer.err
wait_for_title 60
cp title.png renderer_title.png
stop_game
db=$(psnr renderer_title.png linux_title.png)
echo "title by the renderer against Linux's processor path: $db dB"
at_least_db "$db" $min_psnr || fail "the renderer's title differs from Linux's: $db dB"

# A whole game by the processor path, which a busy machine keeps at 60 frames a second.
start_game "$folder" processor.err "$no_renderer"
wait_for_title 60
cp title.png processor_title.png
db=$(psnr processor_title.png linux_title.png)
echo "title by the processor path against Linux's: $db dB"
at_least_db "$db" $min_psnr || fail "the processor path's title differs from Linux's: $db dB"

# Notepad takes the focus as it opens, and the pointer, which X gives the keys to, is put on it.
# The game's screen is watched below Notepad, where its blinking caret is not.
timeout -k 5 60 wine notepad >/dev/null 2>&1 &
notepad=$!
notepad_window=$(timeout 20 xdotool search --sync --onlyvisible --name 'Notepad' | head -1)
game_window=$(xdotool search --onlyvisible --name '^Quorvalen$' | head -1)
pointer_on_notepad() {
  eval "$(xdotool getwindowgeometry --shell "$notepad_window")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
  [ "$(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')" != "$game_window" ]
}
within 10 pointer_on_notepad || fail "the pointer is on the game, not on Notepad"
below_notepad="1280x$((1024 - Y - HEIGHT))+0+$((Y + HEIGHT))"
uncovered_part() { shot "$1" && convert "$1.png" -crop "$below_notepad" +repage "$1.png"; }
uncovered_part covered
press Return
menu_below_notepad() { uncovered_part menu_part && differ covered menu_part; }
within 5 menu_below_notepad || fail "Enter pressed in Notepad did not reach the game"
kill "$notepad"
wait "$notepad" 2>/dev/null || true
notepad_gone() { ! xdotool search --onlyvisible --name 'Notepad' >/dev/null; }
within 10 notepad_gone || fail "Notepad's window stays"
wait_for_screen menu title 10

geometry_is() { xdotool getwindowgeometry "$game_window" | grep -q "Geometry: $1\$"; }
alt_enter() { xdotool keydown alt keydown Return sleep 0.12 keyup Return keyup alt; }
alt_enter
within 5 geometry_is 1024x768 || fail "Alt+Enter gave no 1024 x 768 window: $(xdotool getwindowgeometry "$game_window")"
alt_enter
within 5 geometry_is 1280x1024 || fail "Alt+Enter did not go back to fullscreen"
wait_for_screen menu_again title 10
differ menu_again menu && fail "Alt+Enter's Enter reached the game"

# Into play, where the theme plays and a shot sounds; a second of it heard, Wine's device taking
# 48000 frames of 8 bytes (float stereo).
from_menu_into_play
sound_at_play=$(stat -c %s "$SOUND_FILE")
press space
sound_grown() { [ "$(stat -c %s "$SOUND_FILE")" -ge $((sound_at_play + 48000 * 8)) ]; }
within 10 sound_grown || fail "Wine's sound device took nothing in play"
sound_at_end=$(stat -c %s "$SOUND_FILE")
frames=$(((sound_at_end - sound_at_play) / 8))
level=$(od -An -v -f -j "$sound_at_play" -N $((frames * 8)) "$SOUND_FILE" |
        awk '{ for (i = 1; i <= NF; i++) { sum += $i * $i; n++ } } END { printf "%.4f", n ? sqrt(sum / n) : 0 }')
echo "sound in play: $frames frames ($(awk -v f=$frames 'BEGIN { printf "%.2f", f / 48000 }') s), RMS level $level"
brighter_than "$level" 0.001 || fail "silence in play: RMS level $level"

from_play_to_the_end
[ "$status" -eq 0 ] || fail "the game ended with status $status: $(game_lines processor.err)"
[ -z "$(game_lines processor.err)" ] || fail "the game reported: $(game_lines processor.err)"
cmp "$folder/hiscr.dat" linux/hiscr.dat || fail "hiscr.dat differs from the Linux build's"
echo "$test_name: passed"
