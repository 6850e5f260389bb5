#pragma once
#include <cstdint>
#include <optional>
#include <vector>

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
// frame and worked out again only when the output's size or layout changes. Most of a play
// screen stays still from frame to frame, so only the output rows that changed source rows reach
// are drawn again; the output must keep what was drawn on it until then.
class ProcessorPresenter {
public:
    // Draws the frame. With whole set (a new or spoiled output) it paints the bars and the whole
    // frame; otherwise only what differs from the frame drawn last. Returns where the frame went.
    Presentation draw(const Surface& frame, const OutputPixels& output, bool whole);
    // The rectangles of the output the last draw changed, top to bottom: the whole output after a
    // whole draw, none when the frame was the same.
    const std::vector<Rect>& changed() const { return changed_; }

private:
    void drawWhole(const Surface& frame, const OutputPixels& output, const Presentation& shown);
    void drawChangedRows(const Surface& frame, const OutputPixels& output, const Presentation& shown);
    bool rowChanged(const Surface& frame, int y) const;
    void keepRows(const Surface& frame, int top, int bottom);

    std::optional<SharpScaler> scaler_;
    std::vector<uint16_t> lastFrame_;  // the frame drawn last, rows packed
    int lastWidth_ = 0;
    int lastHeight_ = 0;
    std::vector<Rect> changed_;
};

}  // namespace qv
