#!/usr/bin/env bash
# The real game's renderer path (SDL_RENDER_DRIVER=opengl, drawn by Mesa's llvmpipe under Xvfb) shows
# the title as sharp as the processor path does: the two screenshots are compared by PSNR, which is
# printed and must reach a floor per display size. Without a render node and without a named driver,
# the game never loads OpenGL; with one named, it does.
# Usage: renderer_screen_test.sh BIN_DIR
set -euo pipefail
# shellcheck source=xvfb_helpers.sh
source "$(cd "$(dirname "$0")" && pwd)/xvfb_helpers.sh"

if [ "${1:-}" != "--inside" ]; then
  copy_game "$1"
  # display size and the PSNR floor in dB. Enlarged (factor 2 at both large sizes), the renderer's
  # sharp bilinear picture differs from the processor's only in how the one blended row or column
  # between two blocks is weighed: about 54 and 46 dB, where a plain bilinear stretch gives 35. At
  # 640x480 both shrink the frame, the processor by area average and the renderer by bilinear
  # sampling, which weigh every edge a little differently: about 43 dB, where nearest-neighbour
  # (columns and rows dropped) gives under 30, so 40 still tells a sound picture from a broken one.
  under_xvfb "-screen 0 1920x1080x24" "$0" --inside "$work" 1920x1080 44
  under_xvfb "-screen 0 1280x1024x24" "$0" --inside "$work" 1280x1024 44
  under_xvfb "-screen 0 640x480x24" "$0" --inside "$work" 640x480 40
  exit
fi

test_name="renderer screen $3"
cd "$2"
floor=$4

# Runs the game with the given environment until its title stands still, keeps that as NAME.png,
# and the libraries it has mapped as NAME.maps. Usage: title_of NAME [VARIABLE=VALUE...]
title_of() {
  local name=$1; shift
  start_game "$name.err" "$@"
  within 15 title_shows || fail "$name: the title never showed"
  # The first frames may still be on their way: the title counts once two shots agree.
  cp title.png "$name.png"
  within 5 same_as "$name" "$name" || fail "$name: the title never stood still"
  cp "/proc/$game/maps" "$name.maps"
  kill $game
  wait $game 2>/dev/null || true
}
same_as() { cp "$1.png" previous.png && shot "$2" && ! differ previous "$2"; }
maps_opengl() { grep -Eq 'libGL|_dri\.so|libLLVM' "$1.maps"; }

title_of processor
title_of renderer SDL_RENDER_DRIVER=opengl
maps_opengl renderer || fail "SDL_RENDER_DRIVER=opengl did not bring up OpenGL"
if ! compgen -G "/dev/dri/renderD*" >/dev/null; then
  maps_opengl processor && fail "without a render node the game still tried OpenGL: $(grep -E 'libGL|_dri' processor.maps | head -1)"
fi
psnr=$(compare -metric PSNR processor.png renderer.png null: 2>&1 || true)
echo "$test_name: title on the renderer vs the processor: PSNR $psnr dB (floor $floor)"
[ "$psnr" = inf ] || awk -v p="$psnr" -v f="$floor" 'BEGIN { exit !(p + 0 >= f) }' || fail "PSNR $psnr dB is below $floor dB"
