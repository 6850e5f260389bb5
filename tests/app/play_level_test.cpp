/*
 * Checks timeBarWidth by itself, then plays whole attempts through playLevel with keys chosen
 * frame by frame. A test fills gameState and the registry, by setUpLevel or by bareLevel and its
 * own objects, and then calls play(), which returns when the attempt is over. The outcome is read
 * from gameState, the objects still listed, the cue log and, for the HUD, the pixels of the
 * presented frames.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/level_setup.h"
#include "app/play_level.h"
#include "support/bot.h"
#include "support/cue_words.h"
#include "support/game_world.h"
#include "game/enemies.h"
#include "game/game_state.h"
#include "game/object_registry.h"
#include "gfx/image_ids.h"
#include "platform/input.h"

namespace qv {
namespace {

using namespace test::cues;

// The width is cut toward zero and not clamped: 1 ms gives 194.99, so 194, while 30001 ms gives
// about -0.007, so 0 and not -1. Past the limit it goes negative, -195 at twice the limit. The
// last row keeps elapsed unsigned; read as -1 it would give a full bar.
TEST(TimeBarWidthTest, RemainingFractionOfTheFullWidthTruncated) {
    const struct {
        uint32_t elapsed;
        double limit;
        int32_t width;
    } cases[] = {
        {0, 30000, 195},
        {1, 30000, 194},
        {16, 30000, 194},
        {15000, 30000, 97},
        {29999, 30000, 0},
        {30000, 30000, 0},
        {30001, 30000, 0},
        {60000, 30000, -195},
        {21000, 35000, 77},  // the ratio is taken first: 195 - 21000 * (195 / 35000) is just below 78
        {4294967295u, 25000, -33500549},
    };
    for (const auto& c : cases) EXPECT_EQ(timeBarWidth(c.elapsed, c.limit), c.width) << c.elapsed << " of " << c.limit;
}

// One attempt played by hand: fixture pictures, devices started, keys chosen per play frame.
class PlayLevelTest : public ::testing::Test {
protected:
    void SetUp() override { game.startDevices(); }

    // Plays the attempt; keysForFrame(n, keys) chooses the keys read after frame n (from 1).
    void play(std::function<void(uint64_t frame, KeySnapshot& keys)> keysForFrame) {
        // The read with this number gets no keys from the test; the next one counts as frame 1.
        const uint64_t firstRead = game.world.keyboardReads();
        game.world.setKeySource([=](uint64_t read, KeySnapshot& keys) {
            if (read > firstRead) keysForFrame(read - firstRead, keys);
        });
        // Drops the cues of setUpLevel, such as its gong, so that cues() holds those of the
        // attempt alone.
        game.world.clearCueLog();
        playLevel();
    }
    // Lays out nothing but a level's limits; the test places what it needs.
    static void bareLevel(uint32_t enemies, double timeLimit) {
        // The count is independent of the objects placed, so a test can keep a level from being
        // cleared by claiming more enemies than it creates.
        gameState.enemiesLeft = enemies;
        gameState.levelTimeLimit = timeLimit;
    }
    std::vector<SoundCue> cues() const { return test::cuesOf(game.world.cueLog()); }

    test::GameWorld game{test::colouredFixture()};
};

// The high bit marks a key as down. Keys not listed keep their state.
void press(KeySnapshot& keys, std::initializer_list<uint32_t> codes) {
    for (uint32_t code : codes) keys[code] = 0x80;
}

TEST_F(PlayLevelTest, HudShowsScoreLifeIconsAndAShrinkingTimeBar) {
    for (uint32_t lives : {3u, 1u}) {
        gameState.lives = lives;
        gameState.score = 0;
        // Needed in every pass: the key source left by the previous play() never presses Enter,
        // which setUpLevel waits for.
        game.world.holdKeys({keyReturn});
        setUpLevel(1);
        struct Seen {
            uint32_t elapsed;
            int barWidth;
            std::vector<bool> icons;
            uint16_t scoreDigit;
        };
        std::vector<Seen> seen;
        // Installed after setUpLevel, so the intro card is not among the frames seen. The bar is
        // measured by counting its pixels rightward from x 350.
        game.world.setFrameObserver([&](const Surface& frame) {
            Seen s{gameState.frameTime - gameState.levelStartTime, 0, {}, test::pixelAt(frame, 80, 579)};
            while (test::pixelAt(frame, 350 + s.barWidth, 575) == timeBarImage) ++s.barWidth;
            // Icons are 19 pixels apart; the fourth place must stay empty even with three lives.
            for (int x : {724, 743, 762, 781}) s.icons.push_back(test::pixelAt(frame, x, 579) == lifeIconImage);
            seen.push_back(s);
        });
        play([](uint64_t frame, KeySnapshot& keys) {
            if (frame == 200) press(keys, {keyEscape});
        });
        // The observer refers to seen, which ends with this pass of the loop.
        game.world.setFrameObserver(nullptr);

        // Escape read after frame 200 ends the attempt without another frame. The indexing below
        // relies on this size.
        ASSERT_EQ(seen.size(), 200u);
        EXPECT_EQ(seen[0].elapsed, 0u) << "nothing passes between the start and the first frame";
        EXPECT_EQ(seen[0].barWidth, 195);
        // The second frame comes 16 or 17 ms later: 195 - 16 * 195 / 30000 is about 194.9, cut to
        // 194.
        EXPECT_EQ(seen[1].barWidth, 194);
        for (const Seen& s : seen) {
            EXPECT_EQ(s.barWidth, timeBarWidth(s.elapsed, 30000)) << s.elapsed;
            EXPECT_EQ(s.icons, (std::vector<bool>{true, lives >= 2, lives >= 3, false})) << lives << " lives";
            EXPECT_EQ(s.scoreDigit, 0xFFFF);
        }
        markAllDead();
        sweep();
    }
}

TEST_F(PlayLevelTest, EscapeEndsTheGameBeforeAnythingElseOfTheFrame) {
    game.world.holdKeys({keyReturn});
    setUpLevel(1);
    int32_t headXAtEscape = 0;
    play([&](uint64_t frame, KeySnapshot& keys) {
        if (frame < 5) return;
        // Taken while the keys are being read, so any update later in this frame would show as a
        // different x at the end.
        headXAtEscape = findByKind(ObjectKind::driftEnemy)->x;  // the newest enemy
        press(keys, {keyEscape, keySpace, keyLeft});
    });
    EXPECT_EQ(gameState.lives, 0u);
    EXPECT_EQ(gameState.level, 1u);
    EXPECT_EQ(findByKind(ObjectKind::playerShot), nullptr) << "no shot in the frame of the Escape";
    // One step of 8 to the left from the starting x of 400.
    EXPECT_EQ(findByKind(ObjectKind::player)->x, 392) << "steering comes before the Escape test";
    EXPECT_EQ(findByKind(ObjectKind::driftEnemy)->x, headXAtEscape) << "no update in the frame of the Escape";
    EXPECT_EQ(cues(), (std::vector<SoundCue>{themeOn})) << "the theme keeps playing";
}

TEST_F(PlayLevelTest, HowAnAttemptEnds) {
    const struct {
        const char* name;
        int32_t enemyY;  // a lone drift enemy, entering the player's column from the left
        bool fire;
        uint32_t lives, level, score;
        std::vector<SoundCue> tail;  // the last cues of the attempt
    } cases[] = {
        {"the last enemy shot down clears the level", 400, true, 3, 2, 100, {shotSound, enemyBang, themeOff}},
        {"the player touching the last enemy loses a life",
         544,
         false,
         2,
         1,
         0,
         {enemyBang, silence, deathBang, themeOff}},
    };
    for (const auto& c : cases) {
        // Clears the level, score and lives left by the previous case. It has to come before
        // bareLevel, whose values it would wipe out.
        gameState = GameState{};
        bareLevel(1, 30000);
        createObject<DriftEnemy>(396, c.enemyY);
        play([&](uint64_t, KeySnapshot& keys) {
            if (c.fire) press(keys, {keySpace});
        });
        EXPECT_EQ(gameState.lives, c.lives) << c.name;
        EXPECT_EQ(gameState.level, c.level) << c.name;
        EXPECT_EQ(gameState.score, c.score) << c.name;
        // Ramming also uses up the enemy, so the count reaches 0 in both cases; the lost life is
        // what keeps the level at 1, and it earns no points.
        EXPECT_EQ(gameState.enemiesLeft, 0u) << c.name;
        EXPECT_EQ(gameState.playerHit, 0u) << c.name;
        const std::vector<SoundCue> all = cues();
        // With a shorter log, the iterator below would start before the first cue.
        ASSERT_GE(all.size(), c.tail.size()) << c.name;
        EXPECT_EQ(std::vector<SoundCue>(all.end() - static_cast<long>(c.tail.size()), all.end()), c.tail)
            << c.name << ": " << test::describe(all);
        markAllDead();
        sweep();
    }
}

TEST_F(PlayLevelTest, HitInTheFrameOfTheTimeOutCostsOneLifeAfterTwoDeathSequences) {
    bareLevel(5, 0.5);  // frame 2 is past the limit
    createObject<EnemyBullet>(400, 544 - 30 - 6);  // reaches the player in the update of frame 2
    play([](uint64_t, KeySnapshot&) {});
    // Silence and the death bang sound twice, once for the hit and once for the time-out, yet only
    // one of the three lives goes.
    EXPECT_EQ(gameState.lives, 2u);
    EXPECT_EQ(gameState.level, 1u);
    EXPECT_EQ(gameState.playerHit, 0u);
    // One is taken off the 5 although the only object placed was a bullet.
    EXPECT_EQ(gameState.enemiesLeft, 4u);
    EXPECT_EQ(cues(), (std::vector<SoundCue>{themeOn, silence, deathBang, silence, deathBang, themeOff}))
        << test::describe(cues());
}

TEST_F(PlayLevelTest, SteeringAndFiring) {
    bareLevel(1, 30000);
    createObject<DriftEnemy>(-100000, 10);  // keeps the attempt going, far out of the way
    std::vector<int32_t> playerX;
    int shotsListedAtOnce = 0;
    play([&](uint64_t frame, KeySnapshot& keys) {
        const GameObject* player = findByKind(ObjectKind::player);
        // Recorded before this frame's keys act, so playerX[n] is the position after the keys of n
        // frames. Left is first held in frame 11: playerX[11] is 400 - 8 = 392 and playerX[20] is
        // 400 - 10 * 8 = 320.
        playerX.push_back(player->x);
        int shots = 0;
        forEachListed([&](const GameObject& object, bool) { shots += object.kind == ObjectKind::playerShot ? 1 : 0; });
        shotsListedAtOnce = std::max(shotsListedAtOnce, shots);
        if (frame <= 10)
            press(keys, {keyLeft, keyRight, keySpace});  // the arrows cancel out
        else if (frame <= 70)
            press(keys, {keyLeft});  // 8 pixels a frame, stopped at 0
        else if (frame == 71)
            press(keys, {keyLeft, keySpace});  // fired from before the clamp
        else
            press(keys, {keyEscape});
    });
    ASSERT_EQ(playerX.size(), 72u);
    EXPECT_EQ(playerX[10], 400);
    EXPECT_EQ(playerX[11], 392);
    EXPECT_EQ(playerX[20], 320);
    EXPECT_EQ(playerX[70], 0);
    // Space is held for ten frames running, and still no second shot joins the first.
    EXPECT_EQ(shotsListedAtOnce, 1);
    const GameObject* shot = findByKind(ObjectKind::playerShot);
    ASSERT_NE(shot, nullptr);
    // The halves cancel, leaving -8: the ship had stepped left from 0 when it fired and was put
    // back to 0 afterwards.
    EXPECT_EQ(shot->x, -8 + 40 / 2 - 40 / 2);
    EXPECT_EQ(findByKind(ObjectKind::player)->x, 0);
}

TEST_F(PlayLevelTest, EveryShotSoundsOnceAndEveryKillExplodes) {
    game.world.holdKeys({keyReturn});
    setUpLevel(1);
    int shots = 0;
    int32_t lastShotY = 0;
    bool shotListed = false;
    play([&](uint64_t frame, KeySnapshot& keys) {
        // A shot only climbs, so one listed lower than the last seen, or after none, is a new one.
        const GameObject* shot = findByKind(ObjectKind::playerShot);
        if (shot != nullptr && (!shotListed || shot->y > lastShotY)) ++shots;
        shotListed = shot != nullptr;
        if (shot != nullptr) lastShotY = shot->y;
        test::botKeys(frame, keys);
    });
    // The counts below hold only for a cleared level, so the test stops here if the bot fails.
    ASSERT_EQ(gameState.level, 2u) << "the bot clears level 1";
    const std::vector<SoundCue> all = cues();
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all.front(), themeOn);
    EXPECT_EQ(all.back(), themeOff);
    int shotSounds = 0, bangs = 0;
    // Leaves out the theme's start and stop, checked above. Bangs may not outnumber shots at any
    // point, not just in total.
    for (size_t i = 1; i + 1 < all.size(); ++i) {
        shotSounds += all[i] == shotSound ? 1 : 0;
        bangs += all[i] == enemyBang ? 1 : 0;
        EXPECT_TRUE(all[i] == shotSound || all[i] == enemyBang) << test::cueWord(all[i]);
        EXPECT_LE(bangs, shotSounds) << "a kill follows its shot";
    }
    EXPECT_EQ(shotSounds, shots);
    // Level 1 has 32 enemies at 100 points each, hence the score of 3200.
    EXPECT_EQ(bangs, 32);
    EXPECT_EQ(gameState.score, 3200u);
}

}  // namespace
}  // namespace qv
