#include "platform/sdl/sharp_scaler.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "platform/rgb565.h"

namespace qv {

namespace {

// Sums weighted pixels two bytes at a time: bytes 0 and 2 in one word, 1 and 3 in another, each
// in 16 bits of room. With weights in 256ths summing to 256 a byte's sum stays below 65536, so
// all four channels are blended, and rounded, with two multiplications a pixel.
struct Accumulator {
    uint32_t evenBytes = 0x00800080;  // starts at one half, to round
    uint32_t oddBytes = 0x00800080;
    void add(uint32_t pixel, uint32_t weight) {
        evenBytes += (pixel & 0x00FF00FF) * weight;
        oddBytes += ((pixel >> 8) & 0x00FF00FF) * weight;
    }
    uint32_t pixel() const { return ((evenBytes >> 8) & 0x00FF00FF) | (oddBytes & 0xFF00FF00); }
};

// RGB565 to the output layout. The layout is taken by value: the output could otherwise overlap
// it, as far as the compiler knows, and the loop would not become vector code.
void expandRow(const uint16_t* source, int width, const PixelLayout layout, uint32_t* out) {
    for (int x = 0; x < width; ++x) {
        const uint32_t p = source[x];
        out[x] = red8(p) << layout.redShift | green8(p) << layout.greenShift | blue8(p) << layout.blueShift |
                 layout.alwaysSet;
    }
}

// One row along, from the expanded source row. Enlarged, most output pixels are a copy of one
// source pixel: all are copied first, in a loop with nothing to decide, and then only the pixels
// that blend are worked out from their taps. Count is the tap count where it is known when
// compiling (0: read it from taps), so the common cases unroll.
template <int Count>
void scaleAlong(const uint32_t* expanded, const SharpScaler::Taps& taps, uint32_t* out, int width) {
    const int count = Count > 0 ? Count : taps.count;
    const int* first = taps.first.data();
    const uint16_t* weights = taps.weights.data();
    const auto blend = [&](int x) {
        Accumulator sum;
        const uint32_t* from = expanded + first[x];
        for (int t = 0; t < count; ++t) sum.add(from[t], weights[x * count + t]);
        out[x] = sum.pixel();
    };
    // Shrunk, every pixel blends.
    if (taps.blended.size() == static_cast<size_t>(width)) {
        for (int x = 0; x < width; ++x) blend(x);
        return;
    }
    const int* nearest = taps.nearest.data();
    for (int x = 0; x < width; ++x) out[x] = expanded[nearest[x]];
    for (const int x : taps.blended) blend(x);
}

// One output row from several scaled source rows. The weights are the same all along the row, so
// this is a straight pass the compiler turns into vector code.
template <int Count>
void blendRows(const uint32_t* const* rows, const uint16_t* weights, int count, uint32_t* out, int width) {
    if constexpr (Count > 0) {
        std::array<const uint32_t*, Count> from;
        std::array<uint32_t, Count> weight;
        for (int t = 0; t < Count; ++t) from[t] = rows[t], weight[t] = weights[t];
        for (int x = 0; x < width; ++x) {
            Accumulator sum;
            for (int t = 0; t < Count; ++t) sum.add(from[t][x], weight[t]);
            out[x] = sum.pixel();
        }
    } else {
        for (int x = 0; x < width; ++x) {
            Accumulator sum;
            for (int t = 0; t < count; ++t) sum.add(rows[t][x], weights[t]);
            out[x] = sum.pixel();
        }
    }
}

}  // namespace

SharpScaler::Taps SharpScaler::tapsFor(int sourceLength, int length) {
    Taps taps;
    if (sourceLength <= 0 || length <= 0) return taps;
    // Positions along the axis in 1/length of a source pixel: output pixel j covers
    // [j * sourceLength, (j + 1) * sourceLength), source pixel i covers [i * length, (i + 1) * length).
    const int64_t source = sourceLength;
    const int64_t output = length;
    for (int64_t j = 0; j < output; ++j) {
        const auto span = static_cast<int>(((j + 1) * source - 1) / output - j * source / output + 1);
        taps.count = std::max(taps.count, span);
    }
    taps.first.resize(length);
    taps.nearest.resize(length);
    taps.weights.assign(static_cast<size_t>(length) * taps.count, 0);
    for (int64_t j = 0; j < output; ++j) {
        const int64_t start = j * source;
        const int64_t end = start + source;
        const auto first = static_cast<int>(start / output);
        const auto last = static_cast<int>((end - 1) / output);
        // Near the far edge the taps start early, with leading zero weights, to stay inside.
        const int firstTap = std::min(first, sourceLength - taps.count);
        taps.first[j] = firstTap;
        // Each weight is the step between rounded running totals, so the weights sum to exactly
        // 256 and a pixel that lies within one source pixel is an exact copy of it.
        int64_t before = 0;
        int64_t heaviest = 0;
        for (int i = first; i <= last; ++i) {
            const int64_t covered = std::min<int64_t>((i + 1) * output, end) - start;
            const int64_t total = (covered * 256 + source / 2) / source;
            taps.weights[j * taps.count + (i - firstTap)] = static_cast<uint16_t>(total - before);
            if (total - before > heaviest) heaviest = total - before, taps.nearest[j] = i;
            before = total;
        }
        if (heaviest < 256) taps.blended.push_back(static_cast<int>(j));
    }
    return taps;
}

SharpScaler::SharpScaler(int sourceWidth, int sourceHeight, int width, int height, PixelLayout layout)
    : sourceWidth_(sourceWidth),
      sourceHeight_(sourceHeight),
      width_(width),
      height_(height),
      layout_(layout),
      columns_(tapsFor(sourceWidth, width)),
      rows_(tapsFor(sourceHeight, height)),
      expanded_(std::max(sourceWidth, 0)),
      ring_(static_cast<size_t>(rows_.count) * std::max(width, 0)),
      ringHolds_(rows_.count) {}

bool SharpScaler::makes(int sourceWidth, int sourceHeight, int width, int height, PixelLayout layout) const {
    return sourceWidth == sourceWidth_ && sourceHeight == sourceHeight_ && width == width_ && height == height_ &&
           layout == layout_;
}

void SharpScaler::scaleRow(int sourceRow, uint32_t* out) {
    const auto* row = reinterpret_cast<const uint16_t*>(reinterpret_cast<const char*>(source_) +
                                                         static_cast<ptrdiff_t>(sourceRow) * sourcePitch_);
    expandRow(row, sourceWidth_, layout_, expanded_.data());
    switch (columns_.count) {
        case 1: return scaleAlong<1>(expanded_.data(), columns_, out, width_);
        case 2: return scaleAlong<2>(expanded_.data(), columns_, out, width_);
        case 3: return scaleAlong<3>(expanded_.data(), columns_, out, width_);
        default: return scaleAlong<0>(expanded_.data(), columns_, out, width_);
    }
}

const uint32_t* SharpScaler::scaledRow(int sourceRow) {
    // The rows one output row needs are consecutive and at most rows_.count of them, so each
    // has a slot of its own and a row keeps its slot while later output rows still need it.
    const int slot = sourceRow % rows_.count;
    uint32_t* row = ring_.data() + static_cast<size_t>(slot) * width_;
    if (ringHolds_[slot] != sourceRow) {
        scaleRow(sourceRow, row);
        ringHolds_[slot] = sourceRow;
    }
    return row;
}

void SharpScaler::scale(const uint16_t* source, int sourcePitch, uint32_t* output, int outputPitch) {
    if (width_ <= 0 || height_ <= 0 || sourceWidth_ <= 0 || sourceHeight_ <= 0) return;
    source_ = source;
    sourcePitch_ = sourcePitch;
    std::fill(ringHolds_.begin(), ringHolds_.end(), -1);
    std::vector<const uint32_t*>& rows = tapRows_;
    std::vector<uint16_t>& weights = tapWeights_;
    for (int y = 0; y < height_; ++y) {
        rows.clear();
        weights.clear();
        for (int t = 0; t < rows_.count; ++t) {
            const uint16_t weight = rows_.weights[static_cast<size_t>(y) * rows_.count + t];
            if (weight == 0) continue;
            rows.push_back(scaledRow(rows_.first[y] + t));
            weights.push_back(weight);
        }
        auto* out = reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(output) + static_cast<ptrdiff_t>(y) * outputPitch);
        switch (rows.size()) {
            case 1: std::memcpy(out, rows[0], static_cast<size_t>(width_) * sizeof(uint32_t)); break;
            case 2: blendRows<2>(rows.data(), weights.data(), 2, out, width_); break;
            case 3: blendRows<3>(rows.data(), weights.data(), 3, out, width_); break;
            default: blendRows<0>(rows.data(), weights.data(), static_cast<int>(rows.size()), out, width_); break;
        }
    }
}

}  // namespace qv
