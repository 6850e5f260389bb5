#pragma once
#include "platform/devices.h"

namespace qv {

// Where and how big an 800 x 600 frame is shown on an output of the given size. Both ways of
// showing a frame (a graphics processor's two steps, the processor's sharp resample) use this.
struct Presentation {
    // The largest 4:3 rectangle that fits the output (its height, or its width x 3/4 where that
    // is smaller), centred between black bars. Smaller than the frame on a small output: the
    // frame is scaled down, never cropped.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // The smallest whole enlargement that reaches or passes that rectangle both ways, at least 1:
    // the nearest-neighbour step before a graphics processor's final smooth one down, which then
    // never shrinks by half or more and so blends only where two enlarged pixels meet.
    int factor = 1;
    // True when the whole enlargement already is the final size, so no smooth step is needed.
    bool exact() const { return width == screenWidth * factor && height == screenHeight * factor; }
};

Presentation presentationFor(int outputWidth, int outputHeight);

struct WindowSize {
    int width = 0;
    int height = 0;
};

// The window Alt+Enter opens on a desktop of the given size: the largest 4:3 size that fits 80%
// of it, but never smaller than the frame itself where the desktop has room for that.
WindowSize windowSizeFor(int desktopWidth, int desktopHeight);

}  // namespace qv
