#!/usr/bin/env bash
# The real game on Wayland without a graphics card: weston (its X11 backend in Xvfb, drawn by
# pixman) is the compositor, the game runs with SDL_VIDEODRIVER=wayland and no DISPLAY. The title
# shows in weston's own screenshot, keys typed into weston's window lead through the menu, the
# intro card, play and the closing screens, and the game exits 0. With both DISPLAY and
# WAYLAND_DISPLAY set and no driver named, the game opens its window on X11.
# Usage: wayland_window_test.sh BIN_DIR
set -euo pipefail
# shellcheck source=xvfb_helpers.sh
source "$(cd "$(dirname "$0")" && pwd)/xvfb_helpers.sh"

if [ "${1:-}" != "--inside" ]; then
  copy_game "$1"
  under_xvfb "-screen 0 800x600x24" "$0" --inside "$work"
  exit
fi

test_name="wayland window"
cd "$2"
export XDG_RUNTIME_DIR=$PWD/runtime
mkdir -m 700 runtime
socket=quorvalen-test
# --debug lets weston-screenshooter take pictures of the output.
weston --backend=x11-backend.so --use-pixman --debug --no-config --idle-time=0 --socket=$socket \
  --width=800 --height=600 >weston.log 2>&1 &
weston=$!
game=
trap 'kill $game $weston 2>/dev/null || true' EXIT
within 10 test -S "runtime/$socket" || fail "weston never opened its socket: $(tail -3 weston.log)"
within 10 xdotool search --onlyvisible --class '^Weston Compositor$' >/dev/null || fail "weston's window never showed"
# Keys typed go to weston's window, which hands them to the game's surface, which has the focus.
xdotool windowfocus --sync "$(xdotool search --onlyvisible --class '^Weston Compositor$' | head -1)"

# weston's picture of its output, as NAME.png.
wayland_shot() {
  rm -f wayland-screenshot-*.png
  WAYLAND_DISPLAY=$socket weston-screenshooter >/dev/null 2>&1 && mv wayland-screenshot-*.png "$1.png"
}
# weston's own desktop, drawn and standing still, as desktop.png.
wayland_desktop_shows() {
  wayland_shot desktop && brighter_than "$(brightness desktop)" 0.01 && wayland_shot still && ! differ desktop still
}
wayland_changed_from() { wayland_shot "$2" && differ "$1" "$2"; }
# Changed, and standing still: the menu and play move on every frame, an intro card and a closing
# screen do not.
wayland_settled_from() { wayland_changed_from "$1" "$2" && wayland_shot still && ! differ "$2" still; }

# Presses the key until the check holds, up to four times three seconds apart: on a busy machine the
# game may not look at the keys between a short press and its release, and a screen takes no key
# for its first moments. Usage: advance KEY CHECK...
advance() {
  local key=$1 attempt
  shift
  for attempt in 1 2 3 4; do
    press "$key"
    within 3 "$@" && return
  done
  return 1
}

within 10 wayland_desktop_shows || fail "weston's desktop never showed"
start_game game.err -u DISPLAY WAYLAND_DISPLAY=$socket SDL_VIDEODRIVER=wayland
within 15 wayland_settled_from desktop title || fail "the title never showed"
brighter_than "$(brightness title)" 0.01 || fail "the title is black"
advance Return wayland_settled_from title menu || fail "Enter did not leave the title"
advance Return wayland_settled_from menu card || fail "Enter did not leave the menu"
sleep 1.2  # the intro card takes no key for a second
advance Return wayland_changed_from card play || fail "Enter did not leave the intro card"
advance Escape wayland_settled_from play game_over || fail "Escape did not end the game"
advance Return wayland_settled_from game_over final || fail "Enter did not leave the game-over screen"
sleep 0.3  # the final screen takes no key for 200 ms
for attempt in $(seq 50); do
  kill -0 $game 2>/dev/null || break
  [ $((attempt % 10)) = 1 ] && press Return
  sleep 0.2
done
kill -0 $game 2>/dev/null && fail "the game did not end after the final screen"
wait $game || fail "the game exited with status $?"

# Both displays, no driver named: X11 it is.
start_game both.err WAYLAND_DISPLAY=$socket
within 10 xdotool search --name '^Quorvalen$' >/dev/null || fail "no X11 window with both displays set"
kill $game
echo "$test_name: title, menu, intro card, play, game over, final screen, exit 0 on weston; X11 where both are set"
