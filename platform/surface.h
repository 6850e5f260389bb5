#pragma once
#include <cstdint>
#include <memory>

namespace qv {

// A rectangle given by its edges, right and bottom exclusive.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// A 16-bit RGB565 pixel surface. Game code sees only this type; the SDL surface stays inside platform/.
class Surface {
public:
    // A zero-filled surface of the given size, or nullptr when it cannot be made.
    static std::unique_ptr<Surface> create(int width, int height);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int width() const;
    int height() const;
    // Bytes from one row to the next.
    int pitch() const;
    // Direct pixel access for writing and reading back; valid until the colour key is enabled.
    uint16_t* pixels();
    const uint16_t* pixels() const;
    // Pixel value 0 becomes transparent for blits from this surface. Switches on run-length
    // acceleration, so the pixels must be written before this is called.
    void enableColorKey();
    // Copies the source rectangle (or the whole surface) so that its top-left lands on (x, y) of
    // target, clipped to target's bounds; keyed pixels are skipped when the key is enabled. The
    // source rectangle must lie inside this surface.
    void blitTo(Surface& target, int32_t x, int32_t y, const Rect* source = nullptr) const;
    // Sets every pixel to 0.
    void clear();
    // The platform's own handle (an SDL_Surface*), for platform/ code only.
    void* nativeHandle() const;

private:
    explicit Surface(void* native);
    void* native_;
};

}  // namespace qv
