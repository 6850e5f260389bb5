/*
 * Stores 16-bit pixels in padded rows and copies rectangles between surfaces, clipped to the
 * target. After enableColorKey, blitTo leaves out zero pixels by following stored runs of non-zero
 * ones. The runs are a snapshot: once a keyed surface's pixels change, enableColorKey must run
 * again, or copies keep the old outline.
 */
#include "platform/surface.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace qv {

namespace {
// Rows are padded to whole 32-bit words, as display surfaces lay them out.
constexpr int rowAlignment = 4;
}  // namespace

// pitch_ counts bytes: width 3 gives (6 + 3) / 4 * 4 = 8, so a row takes 4 pixels.
Surface::Surface(int width, int height)
    : width_(width),
      height_(height),
      pitch_((width * 2 + rowAlignment - 1) / rowAlignment * rowAlignment),
      pixels_(static_cast<size_t>(pitch_ / 2) * height) {}

std::unique_ptr<Surface> Surface::create(int width, int height) {
    // The pitch must fit an int too.
    if (width < 0 || height < 0 || width > (std::numeric_limits<int>::max() - rowAlignment) / 2) return nullptr;
    try {
        return std::unique_ptr<Surface>(new Surface(width, height));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void Surface::enableColorKey() {
    keyed_ = true;
    runs_.clear();
    // Row y owns the runs from rowRuns_[y] up to rowRuns_[y + 1], hence the leading 0. A first row
    // of 0 5 5 0 7 stores {1, 3} and {4, 5}, then the count 2.
    rowRuns_.assign(1, 0);
    for (int y = 0; y < height_; ++y) {
        const uint16_t* pixels = row(y);
        for (int32_t x = 0; x < width_;) {
            while (x < width_ && pixels[x] == 0) ++x;
            const int32_t start = x;
            while (x < width_ && pixels[x] != 0) ++x;
            if (x > start) runs_.push_back({start, x});
        }
        rowRuns_.push_back(static_cast<uint32_t>(runs_.size()));
    }
}

// left and right are source columns, and shiftX turns them into target columns. memmove allows
// overlap within a row when a surface is copied onto itself.
void Surface::copyRowPart(Surface& target, int sourceY, int32_t left, int32_t right, int32_t shiftX,
                          int targetY) const {
    const uint16_t* from = row(sourceY);
    uint16_t* to = target.row(targetY);
    if (!keyed_) {
        std::memmove(to + left + shiftX, from + left, static_cast<size_t>(right - left) * 2);
        return;
    }
    for (uint32_t i = rowRuns_[sourceY]; i < rowRuns_[sourceY + 1]; ++i) {
        const int32_t start = std::max(runs_[i].start, left);
        const int32_t end = std::min(runs_[i].end, right);
        if (start < end) std::memmove(to + start + shiftX, from + start, static_cast<size_t>(end - start) * 2);
    }
}

void Surface::blitTo(Surface& target, int32_t x, int32_t y, const Rect* source) const {
    // Only the target clips the copy, so a given source rectangle must lie inside this surface.
    const Rect from = source != nullptr ? *source : Rect{0, 0, width(), height()};
    // Clipped in 64 bits so no position near the 32-bit limits can overflow.
    const int64_t skipLeft = std::max<int64_t>(0, -int64_t{x});
    const int64_t skipTop = std::max<int64_t>(0, -int64_t{y});
    // With x = -10, a source 50 wide from column 0 and a target 800 wide, skipLeft is 10, w is 40
    // and shiftX is -10, so column 10 lands on 0.
    const int64_t w = std::min<int64_t>(int64_t{from.right} - from.left, int64_t{target.width()} - x) - skipLeft;
    const int64_t h = std::min<int64_t>(int64_t{from.bottom} - from.top, int64_t{target.height()} - y) - skipTop;
    if (w <= 0 || h <= 0) return;
    const auto left = static_cast<int32_t>(from.left + skipLeft);
    const auto right = static_cast<int32_t>(left + w);
    const auto shiftX = static_cast<int32_t>(x + skipLeft - left);
    const auto top = static_cast<int>(from.top + skipTop);
    const auto targetTop = static_cast<int>(y + skipTop);
    for (int r = 0; r < h; ++r) copyRowPart(target, top + r, left, right, shiftX, targetTop + r);
}

void Surface::clear() { std::fill(pixels_.begin(), pixels_.end(), uint16_t{0}); }

void keepCopy(std::unique_ptr<Surface>& copy, const Surface& frame) {
    if (!copy || copy->width() != frame.width() || copy->height() != frame.height())
        copy = Surface::create(frame.width(), frame.height());
    // If create fails, copy stays empty and its former picture is gone.
    if (!copy) return;
    // Same size, so the pitch matches too.
    std::memcpy(copy->pixels(), frame.pixels(), static_cast<size_t>(frame.pitch()) * frame.height());
}

}  // namespace qv
