#pragma once
#include <cstdint>
#include <vector>

namespace qv {

// Where the three 8-bit channels sit in a 32-bit output pixel. The bits of alwaysSet (an alpha
// byte, say) are set in every pixel written.
struct PixelLayout {
    int redShift = 16;
    int greenShift = 8;
    int blueShift = 0;
    uint32_t alwaysSet = 0xFF000000;
    bool operator==(const PixelLayout&) const = default;
};

// Resamples an RGB565 picture to any size, larger or smaller, and keeps it crisp: each output
// pixel is the average of the source area it covers. Enlarged, every source pixel becomes a block
// of whole output pixels, with at most one blended column or row where it meets its neighbour;
// shrunk, nothing is dropped. The weights of every column and row are worked out once, here;
// each frame is then a pass along the rows and a pass down the columns.
class SharpScaler {
public:
    SharpScaler(int sourceWidth, int sourceHeight, int width, int height, PixelLayout layout);

    // source: RGB565 rows sourcePitch bytes apart; output: the width x height rectangle of 32-bit
    // pixels to fill, rows outputPitch bytes apart.
    void scale(const uint16_t* source, int sourcePitch, uint32_t* output, int outputPitch);
    // True when this scaler was made for exactly these sizes and layout.
    bool makes(int sourceWidth, int sourceHeight, int width, int height, PixelLayout layout) const;

    // Which source pixels make up each output pixel along one axis, and how much of each counts.
    struct Taps {
        int count = 0;  // the same for every output pixel; unused taps weigh 0
        std::vector<int> first;  // the first source pixel of each output pixel
        std::vector<uint16_t> weights;  // count per output pixel, in 256ths, summing to 256
        std::vector<int> nearest;  // the source pixel that weighs most in each output pixel
        std::vector<int> blended;  // the output pixels made of more than one source pixel
    };
    static Taps tapsFor(int sourceLength, int length);

private:
    void scaleRow(int sourceRow, uint32_t* out);
    const uint32_t* scaledRow(int sourceRow);

    int sourceWidth_;
    int sourceHeight_;
    int width_;
    int height_;
    PixelLayout layout_;
    Taps columns_;
    Taps rows_;
    const uint16_t* source_ = nullptr;
    int sourcePitch_ = 0;
    std::vector<uint32_t> expanded_;  // one source row in the output layout
    std::vector<uint32_t> ring_;  // up to rows_.count source rows, scaled along the row
    std::vector<int> ringHolds_;  // which source row each slot of ring_ holds, -1 for none
    std::vector<const uint32_t*> tapRows_;  // the weighed rows of one output row
    std::vector<uint16_t> tapWeights_;
};

}  // namespace qv
