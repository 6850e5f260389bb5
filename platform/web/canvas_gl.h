#pragma once
#include "platform/surface.h"

namespace qv {

// The web page's canvas drawn with WebGL: each frame goes to the graphics processor as it is, and is
// resampled there at the screen's device pixels, by a worker that waits for the graphics processor
// so the page's one thread need not. Only the web room has it; a browser whose workers cannot draw
// WebGL leaves the SDL machine its own ways.
namespace canvasGl {

struct PixelSize {
    int width = 0;
    int height = 0;
};

// Hands the page's canvas to a worker that draws frames of the given size on it with WebGL; false
// where the browser's workers cannot. Call before SDL opens its window, which then gets a canvas of
// its own that nobody sees.
[[nodiscard]] bool open(int frameWidth, int frameHeight);
// Takes a copy of a frame for the next draw; nothing shows until then.
void upload(const Surface& frame);
// The canvas's box in device pixels: the size the next draw gives the canvas.
PixelSize pixelSize();
// Draws the frame last uploaded into the given rectangle of the canvas's pixels (from the top
// left), the rest black. While the worker is still busy with the last draw, this one waits for it,
// and a later one takes its place.
void draw(int x, int y, int width, int height);
// True when the canvas shows no frame or the wrong one: none was drawn, its box has changed size,
// or the browser took the graphics processor away and has given it back.
bool stale();

}  // namespace canvasGl

// True when a change of the page (a resize, full screen) may have wiped the canvas's picture, on
// either way to it, since the game last asked: the game then draws a still screen again.
bool canvasWiped();

}  // namespace qv
