/*
 * Checks the stored high score record byte by byte: which files load as they are, which are reset
 * to 1, and that what is saved comes back unchanged. Expected bytes come from the fixture's own
 * encoder, which puts 0x0D before each 0x0A. Some tests call readHighScoreFile and
 * writeHighScoreFile directly, others go through loadHighScore and saveHighScore, which work with
 * gameState.
 */
#include "app/high_score.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>
#include <thread>

#include "app/process_state.h"
#include "game/game_state.h"
#include "tests/app/high_score_fixture.h"

namespace qv {
namespace {

using Outcome = HighScoreOutcome;
using test::Bytes;
using test::HighScoreTest;
using test::namesIn;
using test::stored;
using test::storedScore;

TEST_F(HighScoreTest, LoadingTableOfStoredFiles) {
    Bytes withEndMarker = storedScore(5000);
    // The low bytes of 5000 are 88 13 00 00; changing the third makes the score 0x1A1388, which no
    // longer fits the check value behind it.
    withEndMarker[2] = 0x1A;  // a damaged byte: neither reading validates
    Bytes damaged = storedScore(5000);
    // The last byte holds the sign and upper exponent bits of the check value, so this flip
    // changes it greatly while the score bytes stay intact.
    damaged.back() ^= 0x40;
    // NaN compares unequal to everything, itself included, so a check written as a test for a
    // difference in size could let it through.
    Bytes nanCheck = stored(7, std::nan(""));
    Bytes cutShort = storedScore(123456);
    // Keeps the four score bytes, 40 E2 01 00, and only two of the eight check bytes.
    cutShort.resize(6);
    Bytes trailing = storedScore(800);
    trailing.insert(trailing.end(), 100, 0x1A);

    // The byte 0x1A is judged by what surrounds it. Four bytes starting with it count as an empty
    // file and stay untouched, whereas a full record for score 0x1A starts with it too and loads
    // as 26.
    const struct {
        const char* name;
        bool present;
        Bytes content;
        uint32_t highScore;
        Outcome outcome;
        Bytes afterwards;  // the file's bytes after loading
    } cases[] = {
        {"missing file is created with score 1", false, {}, 1, Outcome::created, storedScore(1)},
        {"0 bytes stand as the presets, untouched", true, {}, 1, Outcome::kept, {}},
        {"0x1A first stands as the presets, untouched", true, {0x1A, 1, 2, 3}, 1, Outcome::kept, {0x1A, 1, 2, 3}},
        {"a valid record", true, storedScore(5000), 5000, Outcome::kept, storedScore(5000)},
        {"bytes behind a valid record are never read", true, trailing, 800, Outcome::kept, trailing},
        {"a record holding 0x1A is taken whole", true, storedScore(0x1A00), 0x1A00, Outcome::kept, storedScore(0x1A00)},
        {"a record starting with 0x1A is taken whole", true, storedScore(0x1A), 0x1A, Outcome::kept, storedScore(0x1A)},
        {"0x1A in a damaged record: reset to 1", true, withEndMarker, 1, Outcome::reset, storedScore(1)},
        {"damaged check value is reset to 1", true, damaged, 1, Outcome::reset, storedScore(1)},
        {"NaN check value is reset to 1", true, nanCheck, 1, Outcome::reset, storedScore(1)},
        {"file cut short is reset to 1", true, cutShort, 1, Outcome::reset, storedScore(1)},
        {"score 2600 with its 0x0A stored as 0D 0A", true, storedScore(2600), 2600, Outcome::kept, storedScore(2600)},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(file());
        if (c.present) test::writeFile(file(), c.content);
        HighScoreRead read;
        std::string reason;
        // True is expected for damaged files as well; the outcome, not the return value, tells a
        // reset from a file that was kept.
        EXPECT_TRUE(readHighScoreFile(folder, read, reason)) << c.name << ": " << reason;
        EXPECT_EQ(read.score, c.highScore) << c.name;
        EXPECT_EQ(read.outcome, c.outcome) << c.name;
        EXPECT_EQ(onDisk(), c.afterwards) << c.name;
    }
}

TEST_F(HighScoreTest, EveryScoreTheGameCanReachAndAwkwardBytesSurviveSaveAndRestart) {
    // These mix the bytes that text-mode files treat specially. 0x0A0A0A0A needs eight bytes for
    // its score, as each 0A gains a 0D, while 0x0D0D0D0D is stored in four, and its 0D bytes must
    // survive reading.
    std::vector<uint32_t> scores = {1, 0x1A, 0x1A1A1A1A, 0x0A1A0D0A, 0x0D0A1A00, 0x0A0A0A0A, 0x0D0D0D0D, 0xFFFFFFFF};
    for (uint32_t score = 100; score <= 88100; score += 100) scores.push_back(score);
    int storedWithEndMarker = 0;
    for (uint32_t score : scores) {
        std::string reason;
        ASSERT_TRUE(writeHighScoreFile(folder, score, reason)) << score << ": " << reason;
        const Bytes saved = onDisk();
        EXPECT_EQ(saved, storedScore(score)) << score;
        // Adds one for each score whose stored form holds 0x1A anywhere, be it in the score or in
        // the check value.
        storedWithEndMarker += std::count(saved.begin(), saved.end(), 0x1A) > 0;
        HighScoreRead read;
        EXPECT_TRUE(readHighScoreFile(folder, read, reason)) << score << ": " << reason;
        EXPECT_EQ(read.score, score);
        EXPECT_EQ(read.outcome, Outcome::kept) << score;
        EXPECT_EQ(onDisk(), saved) << score << ": the restart changed the file";
        EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{highScoreFileName}) << score;
    }
    // The table only shows something if some stored forms hold the byte a text-mode read stops at.
    EXPECT_GT(storedWithEndMarker, 0);
}

TEST_F(HighScoreTest, ScoreHoldingLineFeedIsStoredWithCarriageReturn) {
    gameState.score = 2600;  // bytes 28 0A 00 00
    saveHighScore();
    const Bytes bytes = onDisk();
    // The next line builds a range of five bytes, which a shorter file would not have.
    ASSERT_GE(bytes.size(), 5u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 5), (Bytes{0x28, 0x0D, 0x0A, 0x00, 0x00}));
}

TEST_F(HighScoreTest, SavesOnlyAStrictlyGreaterScore) {
    test::writeFile(file(), storedScore(700));
    loadHighScore();
    gameState.score = 700;
    saveHighScore();
    EXPECT_EQ(onDisk(), storedScore(700));

    // Rewriting 700 over 700 would leave the same bytes and go unnoticed above. With the file
    // deleted, any write at all becomes visible.
    std::filesystem::remove(file());
    gameState.score = 700;
    saveHighScore();
    EXPECT_FALSE(std::filesystem::exists(file())) << "an equal score writes nothing";

    gameState.score = 701;
    saveHighScore();
    EXPECT_EQ(gameState.highScore, 701u);
    EXPECT_EQ(onDisk(), storedScore(701)) << "a deleted file is written anew";
}

// Both threads belong to one process, so a temporary file name that differed only by process would
// make them collide.
TEST_F(HighScoreTest, TwoSavesAtOnceBothSucceedAndLeaveOneWholeRecord) {
    for (int round = 0; round < 200; ++round) {
        // Both threads spin until both are there: std::latch can miss its wake-up where the C++
        // library has no futex to wait on (MinGW's, for Windows), and the test would hang.
        std::atomic<int> arrived{0};
        bool saved[2] = {false, false};
        // Each thread writes only its own slot of saved and reasons, so no lock is needed; the
        // test reads them after both joins.
        std::string reasons[2];
        const auto save = [&](int which) {
            // Counts itself in first and then waits for the other, so both reach the save at
            // nearly the same time.
            for (++arrived; arrived < 2;) std::this_thread::yield();
            saved[which] = writeHighScoreFile(folder, which == 0 ? 1000 : 2000, reasons[which]);
        };
        std::thread first(save, 0);
        std::thread second(save, 1);
        first.join();
        second.join();
        ASSERT_TRUE(saved[0]) << round << ": " << reasons[0];
        ASSERT_TRUE(saved[1]) << round << ": " << reasons[1];
        const Bytes bytes = onDisk();
        ASSERT_TRUE(bytes == storedScore(1000) || bytes == storedScore(2000)) << round;
        ASSERT_EQ(namesIn(dir.path()), std::set<std::string>{highScoreFileName}) << round;
    }
}

}  // namespace
}  // namespace qv
