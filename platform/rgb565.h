#pragma once
#include <cstdint>

namespace qv {

// The 8-bit channels of an RGB565 pixel. The top bits are repeated below, so that full 5 or 6
// bits give 255 and white stays white.
constexpr uint32_t red8(uint32_t pixel) {
    const uint32_t red = pixel >> 11 & 31;
    return red << 3 | red >> 2;
}
constexpr uint32_t green8(uint32_t pixel) {
    const uint32_t green = pixel >> 5 & 63;
    return green << 2 | green >> 4;
}
constexpr uint32_t blue8(uint32_t pixel) {
    const uint32_t blue = pixel & 31;
    return blue << 3 | blue >> 2;
}

}  // namespace qv
