#pragma once
#include <cstdint>

namespace qv {

// The tick count: unsigned 32-bit milliseconds of a monotonic clock, wrapping.
uint32_t getTickCount();
// Blocks the game's thread; nothing is drawn or read meanwhile.
void sleepMilliseconds(uint32_t milliseconds);

}  // namespace qv
