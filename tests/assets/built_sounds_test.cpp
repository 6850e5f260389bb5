#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

#include "platform/audio/wav_reader.h"

namespace qv {
namespace {

struct SoundRule {
    const char* file;
    double minSeconds;
    double maxSeconds;
    bool loops;
};

constexpr SoundRule soundRules[] = {
    {"theme.sgt", 30, 60, true},         {"gong.sgt", 2, 3, false},       {"explosion1.sgt", 1.5, 2, false},
    {"explosion2.sgt", 0.3, 0.7, false}, {"shot1.sgt", 0.1, 0.25, false}, {"shot2.sgt", 0.1, 0.25, false},
};

// -1 dBFS on the 16-bit scale.
const int peakLimit = static_cast<int>(32767 * std::pow(10.0, -1.0 / 20));
// A step this large between silence and the first or last sample would be heard as a click.
constexpr int clickLimit = 300;

int peakOf(const SoundData& sound) {
    int peak = 0;
    for (int16_t sample : sound.samples) peak = std::max(peak, std::abs(int{sample}));
    return peak;
}

void PrintTo(const SoundRule& rule, std::ostream* out) { *out << rule.file; }

class BuiltSoundTest : public ::testing::TestWithParam<SoundRule> {};

TEST_P(BuiltSoundTest, ReadsWithTheGamesReaderWithinItsLengthAndLevel) {
    const SoundRule& rule = GetParam();
    SoundData sound;
    std::string reason;
    ASSERT_TRUE(loadWavFile(std::string(QUORVALEN_BIN_DIR) + "/" + rule.file, sound, reason)) << reason;

    const double seconds = double(sound.frames()) / outputRate;
    EXPECT_GE(seconds, rule.minSeconds);
    EXPECT_LE(seconds, rule.maxSeconds);
    const int peak = peakOf(sound);
    EXPECT_LE(peak, peakLimit);
    EXPECT_GT(peak, peakLimit / 8) << "barely audible";

    ASSERT_GE(sound.samples.size(), 2u);
    EXPECT_LE(std::abs(sound.samples.front()), clickLimit) << "starts with a click";
    EXPECT_EQ(sound.looping, rule.loops);
    if (!rule.loops) {
        EXPECT_LE(std::abs(sound.samples.back()), clickLimit) << "ends with a click";
        return;
    }
    // The tune's first bars open it from silence; the loop then repeats the rest to the end, and
    // where it wraps, from the last frame back to the loop's start, it steps no further than the
    // music does anywhere near there.
    EXPECT_GT(sound.loopStart, 0u);
    EXPECT_EQ(sound.loopEnd, sound.frames());
    const double loopSeconds = double(sound.loopEnd - sound.loopStart) / outputRate;
    EXPECT_GE(loopSeconds, rule.minSeconds);
    const auto frameAt = [&](size_t frame, int side) { return int{sound.samples[frame * outputChannels + side]}; };
    for (int side = 0; side < outputChannels; ++side) {
        int largestStep = 0;
        for (size_t f = sound.loopStart + 1; f < sound.loopStart + outputRate / 10; ++f)
            largestStep = std::max(largestStep, std::abs(frameAt(f, side) - frameAt(f - 1, side)));
        EXPECT_LE(std::abs(frameAt(sound.loopStart, side) - frameAt(sound.loopEnd - 1, side)), largestStep)
            << "side " << side;
    }
}

INSTANTIATE_TEST_SUITE_P(EverySegment, BuiltSoundTest, ::testing::ValuesIn(soundRules),
                         [](const ::testing::TestParamInfo<SoundRule>& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace qv
