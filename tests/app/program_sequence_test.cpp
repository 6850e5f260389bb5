#include <gtest/gtest.h>

#include <filesystem>

#include "app/high_score.h"
#include "support/bot.h"
#include "support/cue_words.h"
#include "support/game_world.h"
#include "app/win_main.h"
#include "game/game_state.h"
#include "game/object_registry.h"
#include "gfx/image_ids.h"
#include "platform/input.h"

namespace qv {
namespace {

using namespace test::cues;
using test::GameWorld;
using test::ScreenWatcher;
using Screens = ScreenWatcher::Screens;
using test::playScreen;

class ProgramSequenceTest : public ::testing::Test {
protected:
    GameWorld game{test::colouredFixture()};
    ScreenWatcher watcher{game.world};
};

TEST_F(ProgramSequenceTest, EscapeHeldFromTheTitleEndsTheGameInTheFirstPlayFrame) {
    game.world.holdKeys({keyEscape});
    EXPECT_EQ(WinMain(), 0);

    EXPECT_EQ(gameState.lives, 0u);
    EXPECT_EQ(gameState.level, 1u);
    // Escape moves every screen on like Enter; the menu is left before it draws anything.
    EXPECT_EQ(watcher.screens(), (Screens{titleImage, introCardImage(1), playScreen, gameOverImage, finalImage}));
    EXPECT_EQ(watcher.framesOf(playScreen), 1u);
    // The last attempt's ship and formation stay listed until the registry is destroyed at shutdown.
    EXPECT_EQ(findFirst([](const GameObject&) { return true; }), nullptr);
    // The theme of the attempt is never stopped: it plays on through the closing screens.
    const std::vector<SoundCue> cues = test::cuesOf(game.world.cueLog());
    EXPECT_EQ(cues, (std::vector<SoundCue>{themeOn, themeOff, silence, gong, themeOn})) << test::describe(cues);
}

TEST_F(ProgramSequenceTest, EnterHeldRunsThroughEveryScreenAndThreeTimeOutsEndTheGame) {
    game.world.holdKeys({keyReturn});
    EXPECT_EQ(WinMain(), 0);

    EXPECT_EQ(gameState.lives, 0u);
    EXPECT_EQ(gameState.level, 1u);
    // No menu frame at all, and level 1 set up again after each lost life.
    EXPECT_EQ(watcher.screens(), (Screens{titleImage, introCardImage(1), playScreen, introCardImage(1), playScreen,
                                          introCardImage(1), playScreen, gameOverImage, finalImage}));
    const std::vector<HeadlessWorld::CueRecord>& log = game.world.cueLog();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0].cue, themeOn);
    EXPECT_EQ(log[1].cue, themeOff);
    EXPECT_EQ(log[0].tick, log[1].tick) << "the menu's theme starts and stops at once";

    // Each attempt: silence, gong, theme; at the time limit the death sequence, then the theme stops.
    const std::vector<SoundCue> attempt = {silence, gong, themeOn, silence, deathBang, themeOff};
    std::vector<SoundCue> expected = {themeOn, themeOff};
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), attempt.begin(), attempt.end());
    EXPECT_EQ(test::cuesOf(log), expected) << test::describe(test::cuesOf(log));
    for (size_t start = 4; start + 1 < log.size(); start += attempt.size()) {
        const uint32_t played = log[start + 1].tick - log[start].tick;  // theme on to the death
        EXPECT_GT(played, 30000u);
        EXPECT_LT(played, 30000u + 40u) << "the attempt ends in the first frame past its 30 s";
    }
}

TEST_F(ProgramSequenceTest, ScoreIsSavedOnlyWhenItBeatsTheStoredHighScore) {
    const struct {
        const char* name;
        uint32_t stored;  // 0: no file
        bool shootFirst;  // play with the bot until the first kill, then Escape
        bool beaten;
    } cases[] = {
        {"quitting at once leaves the created file alone", 0, false, false},
        {"a kill beats score 1 and is saved", 0, true, true},
        {"a kill below the stored score is not saved", 100000, true, false},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(highScoreFileName);
        if (c.stored != 0) {
            gameState.score = c.stored;
            saveHighScore();
        }
        gameState = GameState{};
        game.world.setKeySource([&](uint64_t read, KeySnapshot& keys) {
            test::botKeys(read, keys);
            if (!c.shootFirst || gameState.score > 0) keys[keyEscape] = 0x80;
        });
        EXPECT_EQ(WinMain(), 0) << c.name;
        EXPECT_EQ(gameState.lives, 0u) << c.name;
        EXPECT_EQ(gameState.score > 0, c.shootFirst) << c.name;
        gameState.highScore = 0;
        loadHighScore();
        const uint32_t expected = c.beaten ? gameState.score : std::max(c.stored, 1u);
        EXPECT_EQ(gameState.highScore, expected) << c.name;
    }
}

}  // namespace
}  // namespace qv
