#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "app/high_score.h"
#include "game/game_state.h"
#include "support/fixture_archive.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

using Bytes = std::vector<unsigned char>;

// The stored form of a record as the format defines it, built here independently of the game code.
Bytes stored(uint32_t score, double check) {
    unsigned char record[12];
    for (int i = 0; i < 4; ++i) record[i] = static_cast<unsigned char>(score >> (8 * i));
    std::memcpy(record + 4, &check, 8);  // little-endian machine
    Bytes out;
    for (unsigned char byte : record) {
        if (byte == 0x0A) out.push_back(0x0D);
        out.push_back(byte);
    }
    return out;
}

Bytes storedScore(uint32_t score) { return stored(score, scoreCheck(score)); }

class HighScoreTest : public ::testing::Test {
protected:
    void SetUp() override { gameState = GameState{}; }
    bool fileExists() const { return std::filesystem::exists(highScoreFileName); }
    Bytes onDisk() const { return test::readFile(highScoreFileName); }
    test::TempDir dir{true};
};

TEST_F(HighScoreTest, LoadingTableOfStoredFiles) {
    Bytes withEndMarker = storedScore(5000);
    withEndMarker[2] = 0x1A;  // data ends inside the score: bytes 2.. keep the presets of score 1
    Bytes damaged = storedScore(5000);
    damaged.back() ^= 0x40;
    Bytes nanCheck = stored(7, std::nan(""));
    Bytes cutShort = storedScore(123456);
    cutShort.resize(6);

    const struct {
        const char* name;
        bool present;
        Bytes content;
        uint32_t highScore;
        Bytes afterwards;  // the file's bytes after loading
    } cases[] = {
        {"missing file is created with score 1", false, {}, 1, storedScore(1)},
        {"0 bytes stand as the presets, untouched", true, {}, 1, {}},
        {"0x1A first stands as the presets, untouched", true, {0x1A, 1, 2, 3}, 1, {0x1A, 1, 2, 3}},
        {"a valid record", true, storedScore(5000), 5000, storedScore(5000)},
        {"0x1A inside: partial record fails its check and is reset", true, withEndMarker, 1, storedScore(1)},
        {"damaged check value is reset to 1", true, damaged, 1, storedScore(1)},
        {"NaN check value is reset to 1", true, nanCheck, 1, storedScore(1)},
        {"file cut short is reset to 1", true, cutShort, 1, storedScore(1)},
        {"score 2600 with its 0x0A stored as 0D 0A", true, storedScore(2600), 2600, storedScore(2600)},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(highScoreFileName);
        if (c.present) test::writeFile(highScoreFileName, c.content);
        gameState.highScore = 0;
        loadHighScore();
        EXPECT_EQ(gameState.highScore, c.highScore) << c.name;
        EXPECT_EQ(onDisk(), c.afterwards) << c.name;
    }
}

TEST_F(HighScoreTest, ScoreHoldingLineFeedIsStoredWithCarriageReturn) {
    gameState.score = 2600;  // bytes 28 0A 00 00
    saveHighScore();
    const Bytes bytes = onDisk();
    ASSERT_GE(bytes.size(), 5u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 5), (Bytes{0x28, 0x0D, 0x0A, 0x00, 0x00}));
}

TEST_F(HighScoreTest, RoundTripOfScoresWithLineFeedsAndCarriageReturns) {
    for (uint32_t score : {0x0A0A0A0Au, 0x0D0D0D0Du, 0x0A0D0A0Du, 0x0D0A0D0Au, 2600u, 4294967295u}) {
        std::filesystem::remove(highScoreFileName);
        gameState.highScore = 0;
        gameState.score = score;
        saveHighScore();
        gameState.highScore = 0;
        loadHighScore();
        EXPECT_EQ(gameState.highScore, score) << std::hex << score;
        EXPECT_FALSE(std::filesystem::exists(std::string(highScoreFileName) + ".tmp"));
    }
}

TEST_F(HighScoreTest, SavesOnlyAStrictlyGreaterScore) {
    test::writeFile(highScoreFileName, storedScore(700));
    loadHighScore();
    gameState.score = 700;
    saveHighScore();
    EXPECT_EQ(onDisk(), storedScore(700));

    std::filesystem::remove(highScoreFileName);
    gameState.score = 700;
    saveHighScore();
    EXPECT_FALSE(fileExists()) << "an equal score writes nothing";

    gameState.score = 701;
    saveHighScore();
    EXPECT_EQ(gameState.highScore, 701u);
    EXPECT_EQ(onDisk(), storedScore(701)) << "a deleted file is written anew";
}

TEST_F(HighScoreTest, FailedWriteLeavesTheOldFileAndTheGameGoesOn) {
    test::writeFile(highScoreFileName, storedScore(300));
    loadHighScore();
    // A directory where the temporary file would go makes the write fail, even for root.
    std::filesystem::create_directory(std::string(highScoreFileName) + ".tmp");
    gameState.score = 900;
    saveHighScore();
    EXPECT_EQ(gameState.highScore, 900u);
    EXPECT_EQ(onDisk(), storedScore(300));
}

}  // namespace
}  // namespace qv
