#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/asset_builder/score.h"
#include "tools/asset_builder/theme.h"

namespace qv {
namespace {

// Two bars at 120 beats a minute: 5513 samples a step (5512.5 rounded). The last bar ends on a
// pad chord, a lead note and a crash that all ring on past the end of the tune, into its start.
// Written out the given number of times over.
std::string twoBars(int times) {
    std::string lead, pad, drums;
    for (int i = 0; i < times; ++i) {
        lead += " up ring";
        pad += " hold hold";
        drums += " beat end";
    }
    return "tempo 120\n"
           "pattern up   C4 - - - E4 - - - G4 - - - . . . .\n"
           "pattern ring . . . . . . . . . . . . C5 - - -\n"
           "pattern hold C3+E3+G3 - - - - - - - - - - - - - - -\n"
           "pattern beat k . h . s . h . k . h . s . o .\n"
           "pattern end  k . h . s . h . k . h . s . c .\n"
           "track lead" +
           lead + "\ntrack pad" + pad + "\ntrack drums" + drums + "\n";
}
constexpr size_t stepSamples = 5513;
constexpr size_t tuneFrames = 32 * stepSamples;
constexpr size_t leadInFrames = themeLeadInBars * 16 * stepSamples;

TEST(ThemeTest, TheLoopSoundsExactlyLikeTheTunePlayedOnAndOn) {
    const SoundClip once = renderTheme(parseScore(twoBars(1), "tune.txt"));
    ASSERT_EQ(once.channels, 2);
    EXPECT_TRUE(once.loops);
    // It opens from silence, and its loop starts on a downbeat and lasts the tune exactly.
    EXPECT_EQ(once.samples[0], 0.0);
    EXPECT_EQ(once.samples[1], 0.0);
    EXPECT_EQ(once.loopStart, leadInFrames);
    ASSERT_EQ(once.frames(), leadInFrames + tuneFrames);

    // The tune played on: after its first time through, every time through is the same, and the
    // loop is one of those, tails of the time before included.
    const SoundClip longer = renderTheme(parseScore(twoBars(3), "tune.txt"));
    ASSERT_EQ(longer.frames(), leadInFrames + 3 * tuneFrames);
    double largestDifference = 0;
    double loudest = 0;
    for (size_t i = 0; i < 2 * tuneFrames; ++i) {
        const double played = longer.samples[2 * (leadInFrames + tuneFrames) + i];
        largestDifference = std::max(largestDifference, std::abs(once.samples[2 * leadInFrames + i] - played));
        loudest = std::max(loudest, std::abs(played));
    }
    EXPECT_LT(largestDifference, loudest * 1e-3);

    // Where the loop wraps, the tails are really there: the tune's second start is not its first.
    double tails = 0;
    for (size_t i = 0; i < 2 * stepSamples; ++i)
        tails = std::max(tails, std::abs(once.samples[2 * tuneFrames + i] - once.samples[i]));
    EXPECT_GT(tails, loudest * 0.05);
}

TEST(ThemeTest, AChordSoundsAsItsNotesTogether) {
    const std::string notes =
        "tempo 120\npattern a C4 - - - - - - - . . . . . . . .\n"
        "pattern b E4 - - - - - - - . . . . . . . .\npattern c G4 - - - - - - - . . . . . . . .\n";
    const SoundClip chord =
        renderTheme(parseScore("tempo 120\npattern abc C4+E4+G4 - - - - - - - . . . . . . . .\n"
                               "track pad abc\n",
                               "tune.txt"));
    const SoundClip three = renderTheme(parseScore(notes + "track pad a\ntrack pad b\ntrack pad c\n", "tune.txt"));
    ASSERT_EQ(chord.samples.size(), three.samples.size());
    for (size_t i = 0; i < chord.samples.size(); ++i) ASSERT_NEAR(chord.samples[i], three.samples[i], 1e-9) << i;
}

TEST(ScoreTest, ChordTokensNameEachNote) {
    const struct {
        const char* token;
        std::vector<int> notes;
    } cases[] = {{"A3+C4+E4", {57, 60, 64}},
                 {"C4", {60}},
                 {"G#3+B3", {56, 59}},
                 {"C4+", {}},
                 {"+C4", {}},
                 {"C4++E4", {}},
                 {"C4+H4", {}},
                 {"", {}}};
    for (const auto& c : cases) EXPECT_EQ(parseChord(c.token), c.notes) << c.token;
    EXPECT_THROW(parseScore("pattern p C4+X4 - - - - - - - - - - - - - - -\ntrack pad p\n", "tune.txt"),
                 std::exception);
}

}  // namespace
}  // namespace qv
