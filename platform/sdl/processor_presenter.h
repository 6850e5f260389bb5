#pragma once
#include <cstdint>
#include <optional>

#include "platform/sdl/presentation.h"
#include "platform/sdl/sharp_scaler.h"
#include "platform/surface.h"

namespace qv {

// 32-bit pixels to draw a frame on: a window's own, or any buffer.
struct OutputPixels {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;  // bytes from one row to the next
    PixelLayout layout;
};

// Shows frames without a graphics processor: each frame resampled sharply into its presentation
// rectangle of the output, the bars around it black. The scaler's weights are kept from frame to
// frame and worked out again only when the output's size or layout changes.
class ProcessorPresenter {
public:
    // Draws the frame; paints the bars as well when asked (a new or spoiled output), since they
    // stay as they are from frame to frame. Returns where the frame went.
    Presentation draw(const Surface& frame, const OutputPixels& output, bool paintBars);

private:
    std::optional<SharpScaler> scaler_;
};

}  // namespace qv
