#!/usr/bin/env bash
# The Linux build's screens, which the web tests hold the page's against: the real game under Xvfb
# on its processor path, photographed with ImageMagick. At 1024x768 the title, the menu, the first
# intro card and the final screen (reached through Escape in play and the game-over screen); at
# 960x540 the title between its bars; or only the title, at each size given.
#   linux_screens.sh BIN_DIR OUT_DIR          writes OUT_DIR/{title,menu,card,final}-1024x768.png and
#                                             OUT_DIR/title-960x540.png
#   linux_screens.sh BIN_DIR OUT_DIR WxH...   writes OUT_DIR/title-WxH.png for each size
set -euo pipefail
# shellcheck source=../app/xvfb_helpers.sh
source "$(cd "$(dirname "$0")/../app" && pwd)/xvfb_helpers.sh"

if [ "${1:-}" != "--inside" ]; then
  mkdir -p "$2"
  out=$(cd "$2" && pwd)
  copy_game "$1"
  if [ $# -eq 2 ]; then
    under_xvfb "-screen 0 1024x768x24" "$0" --inside "$work" "$out" 1024x768 every
    set -- "$1" "$2" 960x540
  fi
  for size in "${@:3}"; do
    under_xvfb "-screen 0 ${size}x24" "$0" --inside "$work" "$out" "$size" title
  done
  exit
fi

cd "$2"
out=$3
size=$4
test_name="linux screens $size"
# Presses key until the screen is no longer $2.png, then keeps it as $3.png, looking for the change
# for $4 seconds after each press: the intro card takes no key for its first second, so there a
# second's wait; elsewhere a longer one, as a screenshot can take a second on a busy machine, and a
# press made again too soon would go on past the screen wanted.
press_until_left() {
  local key=$1 from=$2 to=$3 wait=$4
  local deadline=$((SECONDS + 15))
  until press "$key" && within "$wait" screen_changed_from "$from" "$to"; do
    [ $SECONDS -lt $deadline ] || fail "$key did not leave the $from screen"
  done
}
# Two pictures in a row alike: a screen that waits for a key, not play, where the enemies move.
settled_as() { shot "$1" && shot "$1-again" && ! differ "$1" "$1-again"; }

start_game game.err
trap 'kill $game 2>/dev/null || true' EXIT
within 15 title_shows || fail "the title never showed"
cp title.png "$out/title-$size.png"
[ "$5" = title ] && exit

press_until_left Return title menu 5
press_until_left Return menu card 5
press_until_left Return card play 1
press Escape
within 5 settled_as over || fail "Escape in play did not lead to a screen that waits"
press_until_left Return over final 5
for screen in menu card final; do cp $screen.png "$out/$screen-$size.png"; done
press Return
within 5 eval '! kill -0 $game 2>/dev/null' || fail "the game did not end after the final screen"
