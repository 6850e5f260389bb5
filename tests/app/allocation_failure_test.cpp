/*
 * Makes one chosen allocation fail while a level is set up, an attempt is played or an enemy acts,
 * and checks that the game goes without that one object and carries on. The failure is in force
 * only inside an inner block around the call, and allocations are numbered from 0 there, so
 * objects created before the block do not shift the numbers. The registry and gameState outlive a
 * single round, so the registry is emptied between rounds and after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/level_setup.h"
#include "app/play_level.h"
#include "tests/app/support/failing_allocator.h"
#include "support/cue_words.h"
#include "support/game_world.h"
#include "support/placed_objects.h"
#include "game/enemies.h"
#include "game/game_state.h"
#include "game/object_registry.h"
#include "platform/input.h"

namespace qv {
namespace {

using namespace test::cues;
using test::FailingNothrowAllocations;

// Every object costs two nothrow allocations, its registry node and then the object itself.
constexpr uint64_t nodeOf(uint64_t object) { return 2 * object; }
// Object 11 takes allocations 22 and 23. This holds only up to the first failure: after a failed
// node the object's own request is left out, and later numbers move down by one.
constexpr uint64_t objectOf(uint64_t object) { return 2 * object + 1; }
// How many allocations making objects asks for when one of them fails: without a node, the object
// is not even asked for.
constexpr uint64_t asked(uint64_t objects, uint64_t failing) { return 2 * objects - (failing % 2 == 0 ? 1 : 0); }

using test::listedInBuildOrder;
using test::Placed;

// Compares addresses, so the object must not have been swept yet. An object that is not listed at
// all gives false, the same as a living one.
bool markedDead(const GameObject& object) {
    bool dead = false;
    forEachListed([&](const GameObject& listed, bool isDead) { dead = dead || (&listed == &object && isDead); });
    return dead;
}

// Removes every listed object, as the game does before each attempt.
void emptyRegistry() {
    // Marking comes first, because the sweep takes out only what is marked dead.
    markAllDead();
    sweep();
}

size_t countOf(const std::vector<SoundCue>& cues, const SoundCue& cue) {
    return static_cast<size_t>(std::count(cues.begin(), cues.end(), cue));
}

class AllocationFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.startDevices();
        game.world.holdKeys({keyReturn});
    }
    // Runs before the fixture's members are destroyed, so the objects go while the game world
    // still exists.
    void TearDown() override { emptyRegistry(); }
    test::GameWorld game{test::colouredFixture()};
};

TEST_F(AllocationFailureTest, AnEnemyWithoutMemoryIsSkippedAndTheCountStaysTheTables) {
    setUpLevel(1);
    const std::vector<Placed> whole = listedInBuildOrder();
    // Fatal on a mismatch, since the cases below erase positions up to 31 from copies of this
    // list.
    ASSERT_EQ(whole.size(), 32u);
    emptyRegistry();

    const struct {
        const char* name;
        uint64_t failing;
        size_t missing;  // in build order
    } cases[] = {
        {"the first enemy's node", nodeOf(0), 0},
        {"the first enemy itself", objectOf(0), 0},
        {"row 2's first enemy's node", nodeOf(11), 11},
        {"the last enemy itself", objectOf(31), 31},
    };
    for (const auto& c : cases) {
        {
            FailingNothrowAllocations noMemory({c.failing});
            setUpLevel(1);
            // A failed node gives 2 * 32 - 1 = 63 requests, a failed object the full 64. Either
            // way the set-up went on to the enemies after the gap.
            EXPECT_EQ(noMemory.count(), asked(32, c.failing)) << c.name;
        }
        std::vector<Placed> expected = whole;
        expected.erase(expected.begin() + static_cast<long>(c.missing));
        EXPECT_EQ(listedInBuildOrder(), expected) << c.name;
        EXPECT_EQ(gameState.enemiesLeft, 32u) << c.name;
        emptyRegistry();
    }
}

TEST_F(AllocationFailureTest, AShotWithoutMemoryIsNotFiredAndSpaceCountsAgainNextFrame) {
    // Allocations of the attempt: the player (0 and 1), then the shot tried in the first frame.
    for (uint64_t failing : {nodeOf(1), objectOf(1)}) {
        gameState = GameState{};
        gameState.enemiesLeft = 1;
        gameState.levelTimeLimit = 30000;
        // Created before the failing block, so its two allocations are not counted and the player
        // stays object 0.
        createObject<DriftEnemy>(-100000, 10);  // keeps the attempt going, far out of the way
        std::vector<int> shotsListed;
        const uint64_t firstRead = game.world.keyboardReads();
        game.world.setKeySource([&](uint64_t read, KeySnapshot& keys) {
            const uint64_t frame = read - firstRead;
            if (frame == 0) return;  // the read before the first frame
            shotsListed.push_back(findByKind(ObjectKind::playerShot) != nullptr ? 1 : 0);
            // Space is down for two frames, so the failed shot is followed by another try; Escape
            // then ends the attempt. With allocation 2 failing, the second try asks for 3 and 4;
            // with 3 failing, for 4 and 5. Neither meets the failure again.
            keys[frame <= 2 ? keySpace : keyEscape] = 0x80;
        });
        game.world.clearCueLog();
        {
            FailingNothrowAllocations noMemory({failing});
            playLevel();
        }
        // Read after frames 1, 2 and 3: Space is down after frames 1 and 2.
        EXPECT_EQ(shotsListed, (std::vector<int>{0, 0, 1})) << "allocation " << failing;
        EXPECT_EQ(countOf(test::cuesOf(game.world.cueLog()), shotSound), 1u) << "allocation " << failing;
        emptyRegistry();
    }
}

TEST_F(AllocationFailureTest, WithoutMemoryForTheShipTheAttemptCountsAsLost) {
    gameState.enemiesLeft = 1;
    gameState.levelTimeLimit = 30000;
    game.world.clearCueLog();
    const uint64_t presents = game.world.presents();
    {
        // Allocation 0 is the node of the player, the first object an attempt makes.
        FailingNothrowAllocations noMemory({nodeOf(0)});
        playLevel();
    }
    EXPECT_EQ(gameState.lives, 2u);
    EXPECT_EQ(game.world.presents(), presents) << "no frame is played";
    EXPECT_EQ(test::cuesOf(game.world.cueLog()), (std::vector<SoundCue>{themeOn, themeOff}));
}

TEST_F(AllocationFailureTest, ABulletWithoutMemoryIsNotFiredButTheEnemyStillDies) {
    const SoundCue bulletSound{CueKind::playEffect, shot2Segment};
    const struct {
        const char* name;
        ObjectKind enemyKind;
        void (*act)(GameObject& enemy);
    } cases[] = {
        {"a sweep enemy's dying bullet", ObjectKind::sweepEnemy, [](GameObject& enemy) { enemy.kill(); }},
        // One enemy left and 300 ms: the draw mod 300 is always below 300, so it fires.
        {"a slow drifter's bullet while it moves", ObjectKind::slowDriftEnemy,
         [](GameObject& enemy) { enemy.update(300); }},
    };
    for (const auto& c : cases) {
        for (uint64_t failing : {nodeOf(0), objectOf(0)}) {
            gameState.enemiesLeft = 1;
            // The cast gives both branches one type; pointers to two sibling classes have no
            // common type of their own.
            GameObject* enemy = c.enemyKind == ObjectKind::sweepEnemy
                                    ? static_cast<GameObject*>(createObject<SweepEnemy>(100, 100))
                                    : createObject<SlowDriftEnemy>(100, 100);
            game.world.clearCueLog();
            {
                // The enemy already exists here, which makes its bullet object 0 of this block:
                // one request if the node fails, two if the object does.
                FailingNothrowAllocations noMemory({failing});
                c.act(*enemy);
                EXPECT_EQ(noMemory.count(), asked(1, failing)) << c.name;
            }
            EXPECT_EQ(findByKind(ObjectKind::enemyBullet), nullptr) << c.name;
            const std::vector<SoundCue> cues = test::cuesOf(game.world.cueLog());
            EXPECT_EQ(countOf(cues, bulletSound), 0u) << c.name << ": " << test::describe(cues);
            if (c.enemyKind == ObjectKind::sweepEnemy) {
                // Has to be asked before emptyRegistry, which marks everything dead and then
                // removes it.
                EXPECT_TRUE(markedDead(*enemy)) << c.name;
                EXPECT_EQ(cues, (std::vector<SoundCue>{enemyBang})) << c.name;
            }
            emptyRegistry();
        }
    }
}

}  // namespace
}  // namespace qv
