#pragma once
#include <cstdint>
#include <vector>

#include "platform/sdl/sharp_scaler_kernels.h"

namespace qv {

// Output rows top to bottom, bottom exclusive.
struct RowSpan {
    int top = 0;
    int bottom = 0;
    bool empty() const { return bottom <= top; }
};

// Resamples an RGB565 picture to any size, larger or smaller, and keeps it crisp: each output
// pixel is the average of the source area it covers. Enlarged, every source pixel becomes a block
// of whole output pixels, with at most one blended column or row where it meets its neighbour;
// shrunk, nothing is dropped. The weights of every column and row are worked out once, here;
// each frame is then a pass along the source rows and a pass down the output rows, in that order
// and each rounded to 8 bits, which defines the pixels exactly.
class SharpScaler {
public:
    SharpScaler(int sourceWidth, int sourceHeight, int width, int height, PixelLayout layout,
                const ScalerKernels& kernels = fastestKernels());

    // source: RGB565 rows sourcePitch bytes apart; output: the width x height rectangle of 32-bit
    // pixels to fill, rows outputPitch bytes apart.
    void scale(const uint16_t* source, int sourcePitch, uint32_t* output, int outputPitch);
    // Redraws only the output rows that source rows sourceTop to sourceBottom (exclusive) reach,
    // and returns them; the other rows must still hold this scaler's picture of the same source.
    RowSpan scaleRows(const uint16_t* source, int sourcePitch, uint32_t* output, int outputPitch, int sourceTop,
                      int sourceBottom);
    // The output rows that source rows sourceTop to sourceBottom (exclusive) reach.
    RowSpan reach(int sourceTop, int sourceBottom) const;
    // True when this scaler was made for exactly these sizes and layout.
    bool makes(int sourceWidth, int sourceHeight, int width, int height, PixelLayout layout) const;

    // Which source pixels make up each output pixel along one axis, and how much of each counts.
    struct Taps {
        int count = 0;  // the same for every output pixel; unused taps weigh 0
        std::vector<int> first;  // the first source pixel of each output pixel
        std::vector<uint16_t> weights;  // count per output pixel, in 256ths, summing to 256
    };
    static Taps tapsFor(int sourceLength, int length);

private:
    // The source rows one output row is made of: those with a weight, in order. Shrunk far, a
    // row in the middle may weigh nothing.
    struct OutputRow {
        std::vector<int> sources;
        std::vector<uint16_t> weights;
    };

    bool drawsNothing() const { return width_ <= 0 || height_ <= 0 || sourceWidth_ <= 0 || sourceHeight_ <= 0; }
    void widen(int sourceRow, uint32_t* out);
    const uint32_t* widened(int sourceRow, RowSpan drawn);
    uint32_t* outputRow(int y) const;

    int sourceWidth_;
    int sourceHeight_;
    int width_;
    int height_;
    PixelLayout layout_;
    const ScalerKernels& kernels_;
    Taps columns_;
    std::vector<int32_t> pairFirst_;  // the two-tap columns' plan for the kernels, when at most two taps
    std::vector<uint16_t> pairWeights_;
    std::vector<OutputRow> outputRows_;
    std::vector<RowSpan> reaches_;  // per source row, the output rows it counts in
    std::vector<int> ownRow_;  // per source row, the first output row that is a copy of it, or -1

    // One frame's work.
    const uint16_t* source_ = nullptr;
    int sourcePitch_ = 0;
    uint32_t* output_ = nullptr;
    int outputPitch_ = 0;
    std::vector<uint32_t> expanded_;  // one source row in the output layout, and a spare pixel
    std::vector<uint32_t> spareRows_;  // widened source rows that have no output row of their own
    std::vector<int> slotHolds_;  // which source row each slot holds, -1 for none
    std::vector<const uint32_t*> slotRows_;  // and where that row's widened pixels are
    std::vector<const uint32_t*> tapRows_;  // the rows one output row blends
};

}  // namespace qv
