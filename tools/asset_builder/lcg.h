#pragma once
#include <cstdint>

namespace qv {

// Our own 32-bit linear congruential generator: every star and every grain of noise comes out the
// same on every build and every machine.
class Lcg {
public:
    explicit Lcg(uint32_t seed) : state_(seed) {}
    uint32_t next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_;
    }
    // 0 <= value < 1
    double unit() { return static_cast<double>(next() >> 8) / 16777216.0; }
    // 0 <= value < limit
    int below(int limit) { return static_cast<int>(unit() * limit); }

private:
    uint32_t state_;
};

}  // namespace qv
