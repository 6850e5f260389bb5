#include <gtest/gtest.h>

#include "support/bot.h"
#include "support/game_world.h"
#include "app/win_main.h"
#include "game/game_state.h"
#include "gfx/image_ids.h"
#include "game/object_registry.h"
#include "platform/input.h"

namespace qv {
namespace {

using namespace test::cues;
using test::GameWorld;
using test::ScreenWatcher;
using Screens = ScreenWatcher::Screens;
using test::playScreen;

// The game state at the moment each intro card was presented.
struct CardShown {
    uint16_t card;
    uint32_t level;
    uint32_t lives;
    bool operator==(const CardShown&) const = default;
};

// Every presented frame's centre colour and tick, and the state at each intro card.
struct FrameRecord {
    std::vector<uint16_t> centres;
    std::vector<uint32_t> ticks;
    std::vector<CardShown> cards;
};

FrameRecord playAndWatch(HeadlessWorld& world) {
    FrameRecord record;
    world.setFrameObserver([&](const Surface& frame) {
        const uint16_t centre = test::pixelAt(frame, 400, 300);
        record.centres.push_back(centre);
        record.ticks.push_back(world.ticks());
        if (centre >= introCardImage(1) && centre <= introCardImage(levelCount))
            record.cards.push_back({centre, gameState.level, gameState.lives});
    });
    EXPECT_EQ(WinMain(), 0);
    return record;
}

TEST(LevelProgressTest, ClearedFormationsLeadToTheNextCardAndPastLevelEightToVictory) {
    GameWorld game{test::colouredFixture()};
    gameState.level = 7;
    game.world.setKeySource(test::botKeys);
    const FrameRecord record = playAndWatch(game.world);

    EXPECT_EQ(record.cards, (std::vector<CardShown>{{introCardImage(7), 7, 3}, {introCardImage(8), 8, 3}}));
    EXPECT_EQ(gameState.level, 9u);
    EXPECT_EQ(gameState.lives, 0u);
    EXPECT_EQ(gameState.score, 23u * 700 + 15u * 800);
    // After level 8 one more pass empties the registry and pauses before the victory picture.
    EXPECT_EQ(findFirst([](const GameObject&) { return true; }), nullptr);
    const size_t victory = record.centres.size() - 2;
    ASSERT_GE(victory, 1u);
    EXPECT_EQ(record.centres[victory], victoryImage);
    EXPECT_EQ(record.centres.back(), finalImage);
    const uint32_t pause = record.ticks[victory] - record.ticks[victory - 1];
    EXPECT_TRUE(pause == 200 + 16 || pause == 200 + 17) << pause;
}

TEST(LevelProgressTest, HitsAndTimeOutsReplayTheSameLevelWithCardAndGong) {
    GameWorld game{test::colouredFixture()};
    ScreenWatcher watcher{game.world};
    gameState.level = 8;  // the zigzags fall on a ship that never moves
    game.world.holdKeys({keyReturn});
    WinMain();

    EXPECT_EQ(watcher.screens(), (Screens{titleImage, introCardImage(8), playScreen, introCardImage(8), playScreen,
                                          introCardImage(8), playScreen, gameOverImage, finalImage}));
    EXPECT_EQ(gameState.level, 8u);
    EXPECT_EQ(gameState.lives, 0u);
    // Every attempt opens with silence and the gong, and the theme once play starts.
    const std::vector<HeadlessWorld::CueRecord>& log = game.world.cueLog();
    std::vector<uint32_t> themeStarts, deaths;
    for (size_t i = 2; i < log.size(); ++i) {
        if (log[i].cue == gong) {
            EXPECT_EQ(log[i - 1].cue, silence);
            ASSERT_LT(i + 1, log.size());
            EXPECT_EQ(log[i + 1].cue, themeOn);
            themeStarts.push_back(log[i + 1].tick);
        }
        if (log[i].cue == deathBang) deaths.push_back(log[i].tick);
    }
    ASSERT_EQ(themeStarts.size(), 3u);
    ASSERT_GE(deaths.size(), 3u);
    // The first attempt ends by a hit well before its 30 s run out.
    EXPECT_LT(deaths[0] - 1000 - themeStarts[0], 30000u);
}

TEST(LevelProgressTest, SameKeysTwiceGiveTheSameGame) {
    struct Run {
        std::vector<uint64_t> hashes;
        std::vector<SoundCue> cues;
        GameState state;
    };
    auto run = [] {
        GameWorld game{test::colouredFixture()};
        game.world.keepFrameHashes();
        // The bot plays for a while, then quits.
        game.world.setKeySource([](uint64_t read, KeySnapshot& keys) {
            test::botKeys(read, keys);
            if (read > 900) keys[keyEscape] = 0x80;
        });
        WinMain();
        return Run{game.world.frameHashes(), test::cuesOf(game.world.cueLog()), gameState};
    };
    const Run first = run();
    const Run second = run();
    EXPECT_GT(first.state.score, 0u);
    EXPECT_EQ(first.hashes, second.hashes);
    EXPECT_EQ(first.cues, second.cues);
    EXPECT_EQ(first.state.score, second.state.score);
    EXPECT_EQ(first.state.level, second.state.level);
    EXPECT_EQ(first.state.frameTime, second.state.frameTime);
}

}  // namespace
}  // namespace qv
