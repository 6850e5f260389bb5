#pragma once
#include <cstdint>
#include <vector>

#include "tools/asset_builder/color.h"

namespace qv {

// A picture being drawn: width x height colours, all transparent at first. Writes outside the
// picture are dropped, so shapes may run over the edges.
class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height) : width_(width), height_(height), pixels_(size_t(width) * height) {}

    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Transparent outside the picture.
    Color at(int x, int y) const { return contains(x, y) ? pixels_[index(x, y)] : transparent; }
    void set(int x, int y, Color color);
    // Lays color over what is there with weight alpha (0..1); what is transparent counts as black
    // and stays transparent where the result would be too dark to tell from it.
    void blend(int x, int y, Color color, double alpha);

    void fillRect(int x, int y, int width, int height, Color color);
    // A one-pixel rectangle border.
    void frameRect(int x, int y, int width, int height, Color color);
    // Makes the rectangle transparent again.
    void clearRect(int x, int y, int width, int height);
    void fillCircle(double cx, double cy, double radius, Color color);

    // Copies the opaque pixels of source with its top-left corner at (x, y), each pixel as a
    // scale x scale block.
    void draw(const Canvas& source, int x, int y, int scale = 1);

    // Surrounds every opaque pixel with color where the picture is still transparent (8-neighbour).
    void outline(Color color);

    // The archive's pixels, row by row.
    std::vector<uint16_t> toRgb565() const;

private:
    size_t index(int x, int y) const { return size_t(y) * width_ + x; }
    int width_ = 0;
    int height_ = 0;
    std::vector<Color> pixels_;
};

// source grown by one pixel on every side and outlined in color.
Canvas outlined(const Canvas& source, Color color);

}  // namespace qv
