#include "platform/sdl/sharp_scaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace qv {

namespace {

// Sums weighted pixels two bytes at a time, for shrinking by more than half, where an output
// pixel takes three source pixels or more: bytes 0 and 2 in one word, 1 and 3 in another, each
// in 16 bits of room, rounded at the end as the kernels round.
struct Accumulator {
    uint32_t evenBytes = 0x00800080;  // starts at one half, to round
    uint32_t oddBytes = 0x00800080;
    void add(uint32_t pixel, uint32_t weight) {
        evenBytes += (pixel & 0x00FF00FF) * weight;
        oddBytes += ((pixel >> 8) & 0x00FF00FF) * weight;
    }
    uint32_t pixel() const { return ((evenBytes >> 8) & 0x00FF00FF) | (oddBytes & 0xFF00FF00); }
};

void widenByTaps(const uint32_t* expanded, const SharpScaler::Taps& taps, uint32_t* out, int width) {
    for (int x = 0; x < width; ++x) {
        Accumulator sum;
        for (int t = 0; t < taps.count; ++t)
            sum.add(expanded[taps.first[x] + t], taps.weights[static_cast<size_t>(x) * taps.count + t]);
        out[x] = sum.pixel();
    }
}

void blendByTaps(const uint32_t* const* rows, const std::vector<uint16_t>& weights, uint32_t* out, int width) {
    for (int x = 0; x < width; ++x) {
        Accumulator sum;
        for (size_t t = 0; t < weights.size(); ++t) sum.add(rows[t][x], weights[t]);
        out[x] = sum.pixel();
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
        for (int i = first; i <= last; ++i) {
            const int64_t covered = std::min<int64_t>((i + 1) * output, end) - start;
            const int64_t total = (covered * 256 + source / 2) / source;
            taps.weights[j * taps.count + (i - firstTap)] = static_cast<uint16_t>(total - before);
            before = total;
        }
    }
    return taps;
}

SharpScaler::SharpScaler(int sourceWidth, int sourceHeight, int width, int height, PixelLayout layout,
                         const ScalerKernels& kernels)
    : sourceWidth_(sourceWidth),
      sourceHeight_(sourceHeight),
      width_(width),
      height_(height),
      layout_(layout),
      kernels_(kernels),
      columns_(tapsFor(sourceWidth, width)) {
    if (drawsNothing()) return;
    // At most two taps a column (enlarged, or shrunk by less than half): the kernels' plan.
    if (columns_.count <= 2) {
        pairFirst_.assign(columns_.first.begin(), columns_.first.end());
        pairWeights_.resize(static_cast<size_t>(width) * 8);
        for (int x = 0; x < width; ++x) {
            const uint16_t first = columns_.weights[static_cast<size_t>(x) * columns_.count];
            const uint16_t second = columns_.count == 2 ? columns_.weights[static_cast<size_t>(x) * 2 + 1] : 0;
            std::fill_n(pairWeights_.begin() + 8 * x, 4, first);
            std::fill_n(pairWeights_.begin() + 8 * x + 4, 4, second);
        }
    }
    const Taps rows = tapsFor(sourceHeight, height);
    reaches_.assign(sourceHeight, RowSpan{height, 0});
    ownRow_.assign(sourceHeight, -1);
    for (int y = 0; y < height; ++y) {
        OutputRow row;
        for (int t = 0; t < rows.count; ++t) {
            const uint16_t weight = rows.weights[static_cast<size_t>(y) * rows.count + t];
            if (weight == 0) continue;
            const int source = rows.first[y] + t;
            row.sources.push_back(source);
            row.weights.push_back(weight);
            reaches_[source].top = std::min(reaches_[source].top, y);
            reaches_[source].bottom = y + 1;
        }
        if (row.sources.size() == 1 && ownRow_[row.sources[0]] < 0) ownRow_[row.sources[0]] = y;
        outputRows_.push_back(std::move(row));
    }
    // The spare pixel: the second tap of a column that is a copy of the last source pixel.
    expanded_.assign(static_cast<size_t>(sourceWidth) + 1, 0);
    spareRows_.resize(static_cast<size_t>(rows.count) * width);
    slotHolds_.resize(rows.count);
    slotRows_.resize(rows.count);
}

bool SharpScaler::makes(int sourceWidth, int sourceHeight, int width, int height, PixelLayout layout) const {
    return sourceWidth == sourceWidth_ && sourceHeight == sourceHeight_ && width == width_ && height == height_ &&
           layout == layout_;
}

uint32_t* SharpScaler::outputRow(int y) const {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(output_) + static_cast<ptrdiff_t>(y) * outputPitch_);
}

void SharpScaler::widen(int sourceRow, uint32_t* out) {
    const auto* row = reinterpret_cast<const uint16_t*>(reinterpret_cast<const char*>(source_) +
                                                        static_cast<ptrdiff_t>(sourceRow) * sourcePitch_);
    kernels_.expand(row, sourceWidth_, layout_, expanded_.data());
    if (pairFirst_.empty()) {
        widenByTaps(expanded_.data(), columns_, out, width_);
    } else {
        kernels_.widen(expanded_.data(), pairFirst_.data(), pairWeights_.data(), out, width_);
    }
}

const uint32_t* SharpScaler::widened(int sourceRow, RowSpan drawn) {
    // The rows one output row needs are consecutive and at most as many as there are slots, so
    // each has a slot of its own and keeps it while later output rows still need it.
    const size_t slot = static_cast<size_t>(sourceRow) % slotHolds_.size();
    if (slotHolds_[slot] == sourceRow) return slotRows_[slot];
    // A row with an output row of its own that is drawn now is widened straight into it: that row
    // is then done, and the blended rows read it from there.
    const int own = ownRow_[sourceRow];
    uint32_t* out = own >= drawn.top && own < drawn.bottom ? outputRow(own) : spareRows_.data() + slot * width_;
    widen(sourceRow, out);
    slotHolds_[slot] = sourceRow;
    slotRows_[slot] = out;
    return out;
}

RowSpan SharpScaler::reach(int sourceTop, int sourceBottom) const {
    sourceTop = std::max(sourceTop, 0);
    sourceBottom = std::min(sourceBottom, sourceHeight_);
    if (drawsNothing() || sourceTop >= sourceBottom) return {};
    return {reaches_[sourceTop].top, reaches_[sourceBottom - 1].bottom};
}

void SharpScaler::scale(const uint16_t* source, int sourcePitch, uint32_t* output, int outputPitch) {
    scaleRows(source, sourcePitch, output, outputPitch, 0, sourceHeight_);
}

RowSpan SharpScaler::scaleRows(const uint16_t* source, int sourcePitch, uint32_t* output, int outputPitch,
                               int sourceTop, int sourceBottom) {
    const RowSpan drawn = reach(sourceTop, sourceBottom);
    source_ = source;
    sourcePitch_ = sourcePitch;
    output_ = output;
    outputPitch_ = outputPitch;
    std::fill(slotHolds_.begin(), slotHolds_.end(), -1);
    for (int y = drawn.top; y < drawn.bottom; ++y) {
        const OutputRow& row = outputRows_[y];
        tapRows_.clear();
        for (const int source : row.sources) tapRows_.push_back(widened(source, drawn));
        uint32_t* out = outputRow(y);
        if (row.weights.size() == 1) {
            if (tapRows_[0] != out) std::memcpy(out, tapRows_[0], static_cast<size_t>(width_) * sizeof(uint32_t));
        } else if (row.weights.size() == 2) {
            kernels_.blend(tapRows_[0], tapRows_[1], row.weights[1], out, width_);
        } else {
            blendByTaps(tapRows_.data(), row.weights, out, width_);
        }
    }
    return drawn;
}

}  // namespace qv
