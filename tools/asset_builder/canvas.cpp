/*
 * Implements drawing on a grid of colours in which transparent means empty. Single pixels go
 * through set and blend, which drop positions outside the picture, while fillRect clips its ranges
 * first and writes directly. The other shapes are built on these three, so they need no bounds
 * checks of their own.
 */
#include "tools/asset_builder/canvas.h"

#include <algorithm>
#include <cmath>

namespace qv {

void Canvas::set(int x, int y, Color color) {
    if (contains(x, y)) pixels_[index(x, y)] = color;
}

void Canvas::blend(int x, int y, Color color, double alpha) {
    if (!contains(x, y) || alpha <= 0) return;
    Color& pixel = pixels_[index(x, y)];
    const Color blended = mix(pixel, color, alpha);
    // A faint touch on empty sky stays empty: opaque it would show as the near-black grey.
    if (pixel.opaque() || blended.r >= 8 || blended.g >= 4 || blended.b >= 8) pixel = blended;
}

void Canvas::fillRect(int x, int y, int width, int height, Color color) {
    for (int row = std::max(y, 0); row < std::min(y + height, height_); ++row)
        for (int column = std::max(x, 0); column < std::min(x + width, width_); ++column)
            pixels_[index(column, row)] = color;
}

void Canvas::frameRect(int x, int y, int width, int height, Color color) {
    fillRect(x, y, width, 1, color);
    fillRect(x, y + height - 1, width, 1, color);
    fillRect(x, y, 1, height, color);
    fillRect(x + width - 1, y, 1, height, color);
}

// Works because fillRect stores transparent like any other colour, whereas draw skips it.
void Canvas::clearRect(int x, int y, int width, int height) { fillRect(x, y, width, height, transparent); }

void Canvas::fillCircle(double cx, double cy, double radius, Color color) {
    const int top = static_cast<int>(std::floor(cy - radius - 1));
    const int bottom = static_cast<int>(std::ceil(cy + radius + 1));
    const int left = static_cast<int>(std::floor(cx - radius - 1));
    const int right = static_cast<int>(std::ceil(cx + radius + 1));
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            // Coverage from the distance to the rim keeps the edge smooth.
            const double distance = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // A pixel whose centre lies on the rim gets half coverage; half a pixel further out it
            // gets none. The box above reaches a pixel beyond the radius to include these.
            blend(x, y, color, std::clamp(radius - distance + 0.5, 0.0, 1.0));
        }
    }
}

void Canvas::draw(const Canvas& source, int x, int y, int scale) {
    for (int row = 0; row < source.height(); ++row) {
        for (int column = 0; column < source.width(); ++column) {
            const Color color = source.at(column, row);
            // Skipping transparent pixels lets the background show around a sprite.
            if (color.opaque()) fillRect(x + column * scale, y + row * scale, scale, scale, color);
        }
    }
}

void Canvas::outline(Color color) {
    // Neighbours are read from a copy. Testing the picture itself would count fresh outline pixels
    // as opaque, and the colour would spread on.
    const Canvas before = *this;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (before.at(x, y).opaque()) continue;
            bool touches = false;
            for (int dy = -1; dy <= 1 && !touches; ++dy)
                for (int dx = -1; dx <= 1 && !touches; ++dx) touches = before.at(x + dx, y + dy).opaque();
            if (touches) set(x, y, color);
        }
    }
}

std::vector<uint16_t> Canvas::toRgb565() const {
    std::vector<uint16_t> out(pixels_.size());
    // The qualified name is needed because the member function of the same name hides the free
    // one.
    std::transform(pixels_.begin(), pixels_.end(), out.begin(), [](Color c) { return qv::toRgb565(c); });
    return out;
}

Canvas outlined(const Canvas& source, Color color) {
    // The spare pixel on each side gives the outline room where the source touches its own border.
    Canvas grown(source.width() + 2, source.height() + 2);
    grown.draw(source, 1, 1);
    grown.outline(color);
    return grown;
}

}  // namespace qv
