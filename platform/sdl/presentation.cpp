/*
 * Computes the picture's 4:3 rectangle and enlargement factor for an output, and uses the same fit
 * to choose a window size for a desktop.
 */
#include "platform/sdl/presentation.h"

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
    // Division rounded up: a width of 1440 over 800 gives 2239 / 800 = 2.
    const auto reaching = [](int length, int frameLength) { return (length + frameLength - 1) / frameLength; };
    shown.factor = std::max({1, reaching(shown.width, screenWidth), reaching(shown.height, screenHeight)});
    return shown;
}

WindowSize windowSizeFor(int desktopWidth, int desktopHeight) {
    const Presentation fitsEighty = presentationFor(desktopWidth * 4 / 5, desktopHeight * 4 / 5);
    const Presentation fitsDesktop = presentationFor(desktopWidth, desktopHeight);
    // A 1920 x 1080 desktop gives 1152 x 864 here. On 1280 x 720 the 80% fit is only 576 high, so
    // the window becomes 800 x 600.
    if (fitsEighty.height >= screenHeight) return {fitsEighty.width, fitsEighty.height};
    if (fitsDesktop.height >= screenHeight) return {screenWidth, screenHeight};
    return {fitsDesktop.width, fitsDesktop.height};
}

}  // namespace qv
