#pragma once
#include "platform/devices.h"

namespace qv {

// Where and how big an 800 x 600 frame is shown on an output of the given size.
struct Presentation {
    // The final 4:3 rectangle, filling the output's height (or its width, if that is narrower),
    // centred between black bars.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // The largest whole enlargement that fits the output, at least 1: the nearest-neighbour
    // step before the final smooth one.
    int factor = 1;
    // True when the whole enlargement already is the final size, so no smooth step is needed.
    bool exact() const { return width == screenWidth * factor && height == screenHeight * factor; }
};

Presentation presentationFor(int outputWidth, int outputHeight);
// The same without the smooth step, for drawing on the processor: the whole enlargement itself,
// centred, and the bars around it.
Presentation wholeEnlargementFor(int outputWidth, int outputHeight);

}  // namespace qv
