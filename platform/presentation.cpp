/*
 * Fits a centred 4:3 rectangle into an output with integer arithmetic; the second function keeps
 * that result's factor but replaces its rectangle with the frame enlarged by it.
 */
#include "platform/presentation.h"

#include <algorithm>


namespace qv {

Presentation presentationFor(int outputWidth, int outputHeight) {
    Presentation shown;
    shown.height = outputHeight;
    shown.width = outputHeight * 4 / 3;
    if (shown.width > outputWidth) {
        shown.width = outputWidth;
        shown.height = outputWidth * 3 / 4;
    }
    shown.x = (outputWidth - shown.width) / 2;
    shown.y = (outputHeight - shown.height) / 2;
    // The tighter direction decides: 1920 x 1080 gives min(2, 1) = 1, though the rectangle is 1440
    // x 1080.
    shown.factor = std::max(1, std::min(outputWidth / screenWidth, outputHeight / screenHeight));
    return shown;
}

Presentation wholeEnlargementFor(int outputWidth, int outputHeight) {
    Presentation shown = presentationFor(outputWidth, outputHeight);
    shown.width = screenWidth * shown.factor;
    shown.height = screenHeight * shown.factor;
    shown.x = (outputWidth - shown.width) / 2;
    shown.y = (outputHeight - shown.height) / 2;
    return shown;
}

}  // namespace qv
