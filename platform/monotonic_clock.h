#pragma once
#include <cstdint>

namespace qv {

// The machine's own clock, from the operating system's room.

// Nanoseconds of the system's monotonic clock (never steps back, unaffected by wall-clock changes).
int64_t monotonicNanoseconds();
// Sleeps until the monotonic clock reaches the given absolute time; returns at once if it has.
void sleepUntilNanoseconds(int64_t deadline);
// The game's tick count: monotonic milliseconds truncated to 32 bits, so it wraps every ~49.7 days.
uint32_t monotonicMilliseconds();

}  // namespace qv
