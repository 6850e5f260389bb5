#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace qv {

// A rectangle given by its edges, right and bottom exclusive.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// A 16-bit RGB565 pixel surface: our own pixels in our own buffer. Whatever shows them on a
// screen copies them from here.
class Surface {
public:
    // A zero-filled surface of the given size, or nullptr when it cannot be made.
    static std::unique_ptr<Surface> create(int width, int height);
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Bytes from one row to the next: the row's pixels padded to a multiple of 4 bytes.
    int pitch() const { return pitch_; }
    // Direct pixel access for writing and reading back.
    uint16_t* pixels() { return pixels_.data(); }
    const uint16_t* pixels() const { return pixels_.data(); }
    // Pixel value 0 becomes transparent for blits from this surface. The transparent runs are
    // found now, once, so the pixels must be written before this is called.
    void enableColorKey();
    // Copies the source rectangle (or the whole surface) so that its top-left lands on (x, y) of
    // target, clipped to target's bounds; keyed pixels are skipped when the key is enabled. The
    // source rectangle must lie inside this surface.
    void blitTo(Surface& target, int32_t x, int32_t y, const Rect* source = nullptr) const;
    // Sets every pixel to 0.
    void clear();

private:
    // The pixels of one row that are not transparent, from start to end (exclusive).
    struct OpaqueRun {
        int32_t start;
        int32_t end;
    };

    Surface(int width, int height);
    uint16_t* row(int y) { return pixels_.data() + static_cast<size_t>(y) * (pitch_ / 2); }
    const uint16_t* row(int y) const { return pixels_.data() + static_cast<size_t>(y) * (pitch_ / 2); }
    void copyRowPart(Surface& target, int sourceY, int32_t left, int32_t right, int32_t shiftX, int targetY) const;

    int width_;
    int height_;
    int pitch_;
    std::vector<uint16_t> pixels_;
    bool keyed_ = false;
    std::vector<OpaqueRun> runs_;  // every row's opaque runs, top row first
    std::vector<uint32_t> rowRuns_;  // where each row's runs begin in runs_, and one past the last row
};

// Makes copy hold the pixels of frame, creating it anew where missing or of another size.
void keepCopy(std::unique_ptr<Surface>& copy, const Surface& frame);

}  // namespace qv
