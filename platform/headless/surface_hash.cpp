#include "platform/headless/headless_world.h"

namespace qv {

uint64_t hashSurface(const Surface& surface) {
    // FNV-1a taken a pixel at a time: half the steps of a byte-wise walk, and frames are hashed
    // by the thousand in whole-game runs. Padding behind each row is left out.
    uint64_t hash = 14695981039346656037ull;
    const int width = surface.width();
    const int height = surface.height();
    const int pitch = surface.pitch();
    const auto* row = reinterpret_cast<const unsigned char*>(surface.pixels());
    for (int y = 0; y < height; ++y, row += pitch) {
        const auto* pixel = reinterpret_cast<const uint16_t*>(row);
        for (int x = 0; x < width; ++x) {
            hash ^= pixel[x];
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

}  // namespace qv
