#include "platform/audio/limiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <vector>

namespace qv {
namespace {

constexpr size_t latency = Limiter::latencyFrames;

// Runs stereo frames through a fresh limiter in uneven slices, as audio buffers come.
std::vector<int16_t> limit(const std::vector<float>& in) {
    Limiter limiter;
    std::vector<int16_t> out(in.size());
    const size_t frames = in.size() / 2;
    for (size_t done = 0, slice = 1; done < frames; done += slice, slice = slice * 3 % 1000 + 1) {
        slice = std::min(slice, frames - done);
        limiter.process(in.data() + 2 * done, out.data() + 2 * done, slice);
    }
    return out;
}

TEST(LimiterTest, UnderTheCeilingEverySamplePassesUnchangedOnlyDelayed) {
    std::vector<float> in;
    for (int f = 0; f < 5000; ++f) {
        in.push_back(std::round(Limiter::ceiling * std::sin(f * 0.013)));
        in.push_back(std::round(-Limiter::ceiling * std::sin(f * 0.031 + 1)));
    }
    const std::vector<int16_t> out = limit(in);
    for (size_t i = 0; i < 2 * latency; ++i) ASSERT_EQ(out[i], 0) << "sample " << i;
    for (size_t i = 2 * latency; i < out.size(); ++i) ASSERT_EQ(out[i], in[i - 2 * latency]) << "sample " << i;
}

// A quiet stretch, then something far too loud on one side or both, then quiet again.
struct PileUp {
    const char* name;
    size_t loudFrames;
    float loudLeft;
    float loudRight;
};

void PrintTo(const PileUp& pile, std::ostream* out) { *out << pile.name; }

class LimiterPileUpTest : public testing::TestWithParam<PileUp> {};

TEST_P(LimiterPileUpTest, StaysUnderTheCeilingWithAGainThatGlidesAndComesBack) {
    const PileUp& pile = GetParam();
    constexpr size_t quietFrames = 1000;
    constexpr float quiet = 10000;
    const size_t frames = quietFrames + pile.loudFrames + 44100;
    std::vector<float> in;
    for (size_t f = 0; f < frames; ++f) {
        const bool loud = f >= quietFrames && f < quietFrames + pile.loudFrames;
        in.push_back(loud ? pile.loudLeft : quiet);
        in.push_back(loud ? pile.loudRight : -quiet);
    }
    const std::vector<int16_t> out = limit(in);

    float loudest = 0;
    float lastGain = 1;
    for (size_t f = latency; f < frames; ++f) {
        const size_t from = f - latency;
        loudest = std::max({loudest, std::abs(float(out[2 * f])), std::abs(float(out[2 * f + 1]))});
        ASSERT_LE(std::abs(out[2 * f]), Limiter::ceiling) << "frame " << f;
        ASSERT_LE(std::abs(out[2 * f + 1]), Limiter::ceiling) << "frame " << f;
        // The gain, read off the left side; it moves by at most a look-ahead's share a frame.
        const float gain = out[2 * f] / in[2 * from];
        ASSERT_NEAR(gain, lastGain, 1.0f / Limiter::lookAheadFrames + 2 / quiet) << "frame " << f;
        lastGain = gain;
    }
    // The peak is brought down to the ceiling, not far below it.
    EXPECT_GE(loudest, Limiter::ceiling - 2);
    // Just after the pile-up the gain is still on its way back; a second later it is exactly 1.
    const size_t justAfter = quietFrames + pile.loudFrames + latency + 441;
    EXPECT_LT(std::abs(out[2 * justAfter]), quiet - 100);
    EXPECT_EQ(out[2 * (frames - 1)], quiet);
    EXPECT_EQ(out[2 * (frames - 1) + 1], -quiet);
}

INSTANTIATE_TEST_SUITE_P(Shapes, LimiterPileUpTest,
                         testing::Values(PileUp{"LongBurstBothSides", 3000, 90000, -90000},
                                         PileUp{"OneFrameSpike", 1, 60000, -10000},
                                         PileUp{"RightSideOnly", 200, 10000, -45000},
                                         PileUp{"JustOverTheCeiling", 500, 30000, -30000}),
                         [](const testing::TestParamInfo<PileUp>& info) { return info.param.name; });

}  // namespace
}  // namespace qv
