/*
 * Turns every pairing of a stored replay with a frame clock into a test of its own, which plays
 * the replay's keys under that clock and compares the outcome with the stored one.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/replay.h"

namespace qv {
namespace {

using test::ReplayClock;

struct StoredRun {
    std::string replay;
    ReplayClock clock;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in StoredRun's namespace.
void PrintTo(const StoredRun& run, std::ostream* out) {
    *out << run.replay << " with " << test::nameOf(run.clock) << " frames";
}

std::vector<StoredRun> storedRuns() {
    std::vector<StoredRun> runs;
    for (const std::string& name : test::replayNames())
        for (ReplayClock clock : test::replayClocks) runs.push_back({name, clock});
    return runs;
}

class ReplayTest : public ::testing::TestWithParam<StoredRun> {};

// Every stored game, played again from its keys, gives the stored outcome to the last frame.
TEST_P(ReplayTest, PlaysAsStored) {
    const test::Replay replay = test::loadReplay(GetParam().replay);
    // Outcomes are stored in the order of replayClocks, so the enum values must match the
    // positions there.
    const auto clock = static_cast<size_t>(GetParam().clock);
    const test::ReplayOutcome outcome = test::playReplay(replay.keys, GetParam().clock);
    EXPECT_EQ(test::formatOutcome(outcome), test::formatOutcome(replay.outcomes[clock]))
        << "the game plays differently; if the change was meant, scripts/regenerate_replays.sh says what changed "
           "and stores the new outcomes";
}

INSTANTIATE_TEST_SUITE_P(Stored, ReplayTest, ::testing::ValuesIn(storedRuns()),
                         [](const ::testing::TestParamInfo<StoredRun>& info) {
                             // GoogleTest allows only letters, digits and underscores here, so
                             // "bot-wins" becomes "bot_wins". The clock's name keeps runs of one
                             // replay distinct.
                             std::string name = info.param.replay + "_" + test::nameOf(info.param.clock);
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
}  // namespace qv
