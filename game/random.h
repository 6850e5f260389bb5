#pragma once
#include <cstdint>

namespace qv {

// The classic 32-bit linear congruential generator the game's random decisions rely on:
// s = s * 214013 + 2531011 (mod 2^32), result (s >> 16) & 0x7FFF. The C library's rand on
// Linux is a different generator, so every draw goes through this one.
struct RandomGenerator {
    uint32_t state = 1;  // never reseeded: every run draws the same sequence

    int next() {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
};

// The game's one generator; resetProcessState starts the sequence over.
extern RandomGenerator gameRandom;

// One draw from the game's generator, 0 to 32767.
inline int rand() { return gameRandom.next(); }

}  // namespace qv
