/*
 * Calls setUpLevel on a GameWorld with simulated devices and checks what it leaves behind: the
 * objects in the registry, the enemy count and time limit in gameState, and the presented card,
 * sound cues and keyboard reads on the way. setUpLevel ends by waiting for a key, so a key must be
 * held or a key source installed before each call. The registry and gameState are shared by the
 * whole process, so the loops over levels empty the registry between passes.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/level_setup.h"
#include "support/game_world.h"
#include "support/placed_objects.h"
#include "game/game_state.h"
#include "game/object_registry.h"
#include "gfx/image_ids.h"
#include "platform/input.h"

namespace qv {
namespace {

using test::Placed;

class LevelSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.startDevices();
        game.world.keepLastFrame();
        // setUpLevel does not return until it reads Enter or Escape as down, so a test that holds
        // neither would hang.
        game.world.holdKeys({keyReturn});
    }
    void TearDown() override {
        // The registry is not a member of game, so objects left listed here could turn up in a
        // later test's listing.
        markAllDead();
        sweep();
    }
    test::GameWorld game{test::colouredFixture()};  // enemies 40 x 30
};

TEST_F(LevelSetupTest, EveryLevelBuildsItsFormationCountAndTimeLimit) {
    const struct {
        uint32_t level;
        ObjectKind kind;
        uint32_t enemies;
        double timeLimit;
    } levels[] = {
        {1, ObjectKind::driftEnemy, 32, 30000},     {2, ObjectKind::descendEnemy, 32, 25000},
        {3, ObjectKind::slowDriftEnemy, 23, 25000}, {4, ObjectKind::sweepEnemy, 32, 35000},
        {5, ObjectKind::bounceEnemy, 23, 28000},    {6, ObjectKind::swarmEnemy, 32, 60000},
        {7, ObjectKind::squadEnemy, 23, 40000},     {8, ObjectKind::zigzagEnemy, 15, 30000},
    };
    for (const auto& l : levels) {
        setUpLevel(l.level);
        const std::vector<Placed> built = test::listedInBuildOrder();
        EXPECT_EQ(built.size(), l.enemies) << "level " << l.level;
        EXPECT_EQ(gameState.enemiesLeft, l.enemies) << "level " << l.level;
        EXPECT_EQ(gameState.levelTimeLimit, l.timeLimit) << "level " << l.level;
        for (const Placed& p : built) EXPECT_EQ(p.kind, l.kind) << "level " << l.level;
        markAllDead();
        sweep();
    }
}

TEST_F(LevelSetupTest, FormationsAreLaidOutRowByRowAndColumnByColumn) {
    // Three rows in build order, the middle one an enemy shorter and shifted by offset. Level 1
    // has 11 + 10 + 11 = 32 enemies: the outer rows run from x -1190 to -390 in steps of 80, the
    // middle one from -1150 to -430.
    auto rows = [](ObjectKind kind, int length, int step, int offset, int row2Y, int row3Y) {
        std::vector<Placed> placed;
        for (int i = 0; i < length; ++i) placed.push_back({kind, -1190 + i * step, 10});
        for (int i = 0; i < length - 1; ++i) placed.push_back({kind, offset - 1190 + i * step, row2Y});
        for (int i = 0; i < length; ++i) placed.push_back({kind, -1190 + i * step, row3Y});
        return placed;
    };
    // Each column is finished before the next begins. Level 6 has 4 x 8 = 32 enemies, the last at
    // x 10 + 3 * 160 = 490, y -10 - 7 * 60 = -430.
    auto columns = [](ObjectKind kind, int count, int members, int columnStep, int memberStep) {
        std::vector<Placed> placed;
        for (int c = 0; c < count; ++c)
            for (int r = 0; r < members; ++r) placed.push_back({kind, 10 + c * columnStep, -10 - r * memberStep});
        return placed;
    };
    // Enemies 40 wide and 30 high: 3h / 2 + 10 = 55, 3h + 10 = 100, 6h + 10 = 190, 2h + 10 = 70.
    const struct {
        uint32_t level;
        std::vector<Placed> expected;
    } cases[] = {
        {1, rows(ObjectKind::driftEnemy, 11, 80, 40, 55, 100)},
        {2, rows(ObjectKind::descendEnemy, 11, 80, 40, 100, 190)},
        {3, rows(ObjectKind::slowDriftEnemy, 8, 80, 40, 55, 100)},
        {4, rows(ObjectKind::sweepEnemy, 11, 80, 40, 100, 190)},
        {5, rows(ObjectKind::bounceEnemy, 8, 200, 40, 100, 190)},
        {6, columns(ObjectKind::swarmEnemy, 4, 8, 160, 60)},
        {7, rows(ObjectKind::squadEnemy, 8, 120, 80, 70, 130)},
        {8, columns(ObjectKind::zigzagEnemy, 3, 5, 240, 120)},
    };
    for (const auto& c : cases) {
        setUpLevel(c.level);
        // Comparing whole vectors checks the build order as well as kinds and positions.
        EXPECT_EQ(test::listedInBuildOrder(), c.expected) << "level " << c.level;
        markAllDead();
        sweep();
    }
}

TEST_F(LevelSetupTest, IntroCardWithGongThenOneSecondBeforeTheKeysCount) {
    for (uint32_t key : {keyReturn, keyEscape}) {
        game.world.holdKeys({key});
        game.world.clearCueLog();
        const uint64_t presents = game.world.presents();
        const uint32_t start = game.world.ticks();
        setUpLevel(3);
        ASSERT_EQ(game.world.presents(), presents + 1);
        EXPECT_EQ(test::pixelAt(*game.world.lastFrame(), 400, 300), introCardImage(3));
        EXPECT_EQ(test::cuesOf(game.world.cueLog()), (std::vector<SoundCue>{test::cues::silence, test::cues::gong}));
        // One presented frame, the second's pause, and a held key ends the wait at its first poll.
        const uint32_t waited = game.world.ticks() - start;
        // The pause is 1000 ms and a frame at 60 Hz takes 16 or 17 whole milliseconds, depending
        // on where it starts.
        EXPECT_TRUE(waited == 1016 || waited == 1017) << waited;
        markAllDead();
        sweep();
    }
}

TEST_F(LevelSetupTest, WaitGoesOnUntilEnterOrEscapeIsDown) {
    // Reads are numbered from this count on, so Enter first shows in read first + 50, which is the
    // 51st of the wait.
    const uint64_t first = game.world.keyboardReads();
    game.world.setKeySource([first](uint64_t read, KeySnapshot& keys) {
        if (read >= first + 50) keys[keyReturn] = 0x80;
        if (read < first + 50) keys[keySpace] = 0x80;  // other keys do not end it
    });
    setUpLevel(1);
    EXPECT_EQ(game.world.keyboardReads(), first + 51);
}

}  // namespace
}  // namespace qv
