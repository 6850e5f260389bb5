#pragma once
#include <cstdint>

namespace qv {

// Position arithmetic of the game objects: 32-bit sums that wrap instead of overflowing, so a
// coordinate far off the screen behaves as the original integer code did.

// position + heading * step, every operation modulo 2^32.
inline int32_t moveBy(int32_t position, int32_t heading, uint32_t step) {
    return static_cast<int32_t>(static_cast<uint32_t>(position) + static_cast<uint32_t>(heading) * step);
}

// position + step, modulo 2^32.
inline int32_t advance(int32_t position, uint32_t step) { return moveBy(position, 1, step); }

// a + b, modulo 2^32, read back as signed.
inline int32_t wrappingSum(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// value mod divisor, unsigned. A divisor that wrapped to 0 stands for 2^32, which leaves value as it is.
inline uint32_t remainderOf(uint32_t value, uint32_t divisor) { return divisor == 0 ? value : value % divisor; }

}  // namespace qv
