#include "platform/web/canvas_gl.h"

// The calls into the page, in canvas_gl.js.
extern "C" {
int quorvalen_canvas_gl_open(int frameWidth, int frameHeight);
void quorvalen_canvas_gl_upload(const uint16_t* pixels);
void quorvalen_canvas_gl_size(int* width, int* height);
void quorvalen_canvas_gl_draw(int x, int y, int width, int height);
int quorvalen_canvas_gl_stale();
int quorvalen_canvas_wiped();  // in canvas_wipes.js
}

namespace qv::canvasGl {

bool open(int frameWidth, int frameHeight) { return quorvalen_canvas_gl_open(frameWidth, frameHeight) != 0; }

void upload(const Surface& frame) {
    // The frame's rows lie packed (an even width in 16 bits fills whole 4-byte rows), as WebGL 1
    // takes them; the size was given when the canvas was opened.
    quorvalen_canvas_gl_upload(frame.pixels());
}

PixelSize pixelSize() {
    PixelSize size;
    quorvalen_canvas_gl_size(&size.width, &size.height);
    return size;
}

void draw(int x, int y, int width, int height) { quorvalen_canvas_gl_draw(x, y, width, height); }

bool stale() { return quorvalen_canvas_gl_stale() != 0; }

}  // namespace qv::canvasGl

bool qv::canvasWiped() { return quorvalen_canvas_wiped() != 0; }
