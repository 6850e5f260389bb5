#include "platform/sdl/processor_presenter.h"

#include <algorithm>

namespace qv {

namespace {

uint32_t* rowOf(const OutputPixels& output, int y) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(output.pixels) + static_cast<ptrdiff_t>(y) * output.pitch);
}

void fillBars(const OutputPixels& output, const Presentation& shown) {
    const uint32_t black = output.layout.alwaysSet;
    for (int y = 0; y < output.height; ++y) {
        uint32_t* row = rowOf(output, y);
        if (y < shown.y || y >= shown.y + shown.height) {
            std::fill(row, row + output.width, black);
        } else {
            std::fill(row, row + shown.x, black);
            std::fill(row + shown.x + shown.width, row + output.width, black);
        }
    }
}

}  // namespace

Presentation ProcessorPresenter::draw(const Surface& frame, const OutputPixels& output, bool paintBars) {
    const Presentation shown = presentationFor(output.width, output.height);
    if (paintBars) fillBars(output, shown);
    if (!scaler_ || !scaler_->makes(frame.width(), frame.height(), shown.width, shown.height, output.layout))
        scaler_.emplace(frame.width(), frame.height(), shown.width, shown.height, output.layout);
    scaler_->scale(frame.pixels(), frame.pitch(), rowOf(output, shown.y) + shown.x, output.pitch);
    return shown;
}

}  // namespace qv
