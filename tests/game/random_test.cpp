#include <gtest/gtest.h>

#include "game/random.h"

#include "app/process_state.h"

namespace qv {
namespace {

// Draws from the game's own generator, which starts and ends every case at its first state.
class Random : public ::testing::Test {
protected:
    Random() { resetProcessState(); }
    ~Random() override { resetProcessState(); }
};

TEST_F(Random, FirstDrawsFollowTheLinearCongruentialFormula) {
    // The formula written out independently in 64 bits, starting from state 1:
    // 1 * 214013 + 2531011 = 2745024 -> 2745024 >> 16 = 41;
    // 2745024 * 214013 + 2531011 = 587473352323 = 3357800067 (mod 2^32) -> 18467; and so on.
    const int handWorked[] = {41, 18467, 6334, 26500, 19169};
    uint64_t state = 1;
    for (int expected : handWorked) {
        state = (state * 214013 + 2531011) % (uint64_t{1} << 32);
        ASSERT_EQ(static_cast<int>((state >> 16) & 0x7FFF), expected);
        EXPECT_EQ(rand(), expected);
        EXPECT_EQ(gameRandom.state, state);
    }
}

TEST_F(Random, StateWrapsModulo2To32AndResultIsFifteenBits) {
    // From the top of the state's range, a thousand draws against the formula in 64 bits: the state
    // must wrap at 2^32 and every result keep bits 16 to 30 of it, and nothing above.
    RandomGenerator generator{0xFFFFFFFFu};
    uint64_t state = 0xFFFFFFFFu;
    for (int draw = 0; draw < 1000; ++draw) {
        state = (state * 214013 + 2531011) % (uint64_t{1} << 32);
        ASSERT_EQ(generator.next(), static_cast<int>((state >> 16) & 0x7FFF)) << "draw " << draw;
        ASSERT_EQ(generator.state, state) << "draw " << draw;
    }
}

}  // namespace
}  // namespace qv
