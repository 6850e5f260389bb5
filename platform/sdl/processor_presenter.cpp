/*
 * Draws frames into a 32-bit pixel buffer on the processor, redrawing only what changed. Each draw
 * picks between a full redraw with bars and a row-by-row comparison against a kept copy of the
 * last frame. Both paths update that copy and list the output rectangles they touched in changed_,
 * which starts empty at each draw.
 */
#include "platform/sdl/processor_presenter.h"

#include <algorithm>
#include <cstring>

namespace qv {

namespace {

uint32_t* rowOf(const OutputPixels& output, int y) {
    // The pitch counts bytes, so the step is made on a char pointer before going back to pixels.
    return reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(output.pixels) +
                                       static_cast<ptrdiff_t>(y) * output.pitch);
}

const uint16_t* rowOf(const Surface& frame, int y) {
    return reinterpret_cast<const uint16_t*>(reinterpret_cast<const char*>(frame.pixels()) +
                                             static_cast<ptrdiff_t>(y) * frame.pitch());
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

// Unless whole is set, unchanged rows are not written, so output must still hold the previous
// picture; a caller whose buffer lost it has to pass true.
Presentation ProcessorPresenter::draw(const Surface& frame, const OutputPixels& output, bool whole) {
    const Presentation shown = presentationFor(output.width, output.height);
    changed_.clear();
    if (!scaler_ || !scaler_->makes(frame.width(), frame.height(), shown.width, shown.height, output.layout)) {
        scaler_.emplace(frame.width(), frame.height(), shown.width, shown.height, output.layout);
        // A new scaler means a new size or pixel layout, so nothing already in the output can be
        // kept.
        whole = true;
    }
    // The kept copy is laid out by the last frame's size and can't be compared with a frame of
    // another.
    if (whole || frame.width() != lastWidth_ || frame.height() != lastHeight_) {
        drawWhole(frame, output, shown);
    } else {
        drawChangedRows(frame, output, shown);
    }
    return shown;
}

void ProcessorPresenter::drawWhole(const Surface& frame, const OutputPixels& output, const Presentation& shown) {
    fillBars(output, shown);
    scaler_->scale(frame.pixels(), frame.pitch(), rowOf(output, shown.y) + shown.x, output.pitch);
    lastWidth_ = frame.width();
    lastHeight_ = frame.height();
    lastFrame_.resize(static_cast<size_t>(lastWidth_) * lastHeight_);
    keepRows(frame, 0, lastHeight_);
    changed_.push_back({0, 0, output.width, output.height});
}

void ProcessorPresenter::drawChangedRows(const Surface& frame, const OutputPixels& output, const Presentation& shown) {
    // Runs of changed source rows, each drawn as one band. Neighbouring runs whose output rows
    // would meet (a blended row takes two source rows) become one band, drawn once.
    uint32_t* origin = rowOf(output, shown.y) + shown.x;
    int y = 0;
    while (y < lastHeight_) {
        if (!rowChanged(frame, y)) {
            ++y;
            continue;
        }
        const int top = y;
        int bottom = y + 1;
        // Looks past unchanged rows for a change close enough to join. With rows 10 and 12 changed
        // and 11 not, the band becomes 10 to 13, bottom excluded, if row 11's output touches row
        // 10's.
        for (y = bottom; y < lastHeight_; ++y) {
            if (!rowChanged(frame, y)) {
                if (scaler_->reach(y, y + 1).top > scaler_->reach(bottom - 1, bottom).bottom) break;
                continue;
            }
            bottom = y + 1;
        }
        const RowSpan rows = scaler_->scaleRows(frame.pixels(), frame.pitch(), origin, output.pitch, top, bottom);
        keepRows(frame, top, bottom);
        // A band may yield no output rows; its source rows are kept all the same, so they don't
        // count as changed next time.
        if (!rows.empty())
            changed_.push_back({shown.x, shown.y + rows.top, shown.x + shown.width, shown.y + rows.bottom});
        // Goes back to the band's end; the unchanged rows already looked at are simply skipped
        // again.
        y = bottom;
    }
}

// Compares the visible pixels only, as the copy is packed without the frame's row padding.
bool ProcessorPresenter::rowChanged(const Surface& frame, int y) const {
    return std::memcmp(rowOf(frame, y), lastFrame_.data() + static_cast<size_t>(y) * lastWidth_,
                       static_cast<size_t>(lastWidth_) * sizeof(uint16_t)) != 0;
}

void ProcessorPresenter::keepRows(const Surface& frame, int top, int bottom) {
    for (int y = top; y < bottom; ++y)
        std::memcpy(lastFrame_.data() + static_cast<size_t>(y) * lastWidth_, rowOf(frame, y),
                    static_cast<size_t>(lastWidth_) * sizeof(uint16_t));
}

}  // namespace qv
