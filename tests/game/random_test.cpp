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
    RandomGenerator generator{0xFFFFFFFFu};
    const uint64_t expectedState = (uint64_t{0xFFFFFFFFu} * 214013u + 2531011u) % (uint64_t{1} << 32);
    const int draw = generator.next();
    EXPECT_EQ(generator.state, expectedState);
    EXPECT_EQ(draw, static_cast<int>((expectedState >> 16) & 0x7FFF));
    for (int i = 0; i < 1000; ++i) {
        const int value = generator.next();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
    }
}

}  // namespace
}  // namespace qv
