/*
 * Tests the pass that compares the shot and the player with the enemies and bullets. Each test
 * spawns objects at chosen places, calls resolveCollisions and then reads the death marks, the
 * counters in gameState and the log of sound cues. Order matters throughout: the newest object is
 * listed first and found first, the shot is dealt with before the player, and a dead object stays
 * listed, and can still be hit, until sweep removes it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/collisions.h"
#include "game/game_state.h"
#include "game/object_registry.h"
#include "support/cue_words.h"
#include "tests/game/object_test.h"

namespace qv {
namespace {

using test::box;
using test::isMarkedDead;
using test::ObjectTest;
using Words = std::vector<std::string>;

// Starts each test from known counters. The level sets the worth of a kill: 300 points at level 3,
// and 400 in the test that moves to level 4.
class Collisions : public ObjectTest {
protected:
    Collisions() {
        gameState.enemiesLeft = 10;
        gameState.level = 3;
    }
};

// An enemy is both target and hostile, while a bullet is only hostile. That is why a shot passes
// through bullets that would hurt the player.
TEST(CollisionRoles, TheShotHitsEveryEnemyAndEveryEnemyAndBulletHurtsThePlayer) {
    const struct {
        ObjectKind kind;
        bool target, hostile;
    } roles[] = {
        {ObjectKind::player, false, false},
        {ObjectKind::playerShot, false, false},
        {ObjectKind::enemyBullet, false, true},
    };
    for (const auto& r : roles) {
        EXPECT_EQ(isTarget(r.kind), r.target) << "kind " << r.kind;
        EXPECT_EQ(isHostile(r.kind), r.hostile) << "kind " << r.kind;
    }
    for (uint32_t level = 1; level <= levelCount; ++level) {
        EXPECT_TRUE(isTarget(enemyOfLevel(level))) << "level " << level;
        EXPECT_TRUE(isHostile(enemyOfLevel(level))) << "level " << level;
    }
}

// A box covers its start but not its end: x 100 with width 10 fills columns 100 to 109, so a box
// at 110 merely touches it. The comparisons are strict, and a box of zero width at 105 still
// passes them, as 105 < 110 and 100 < 105 + 0.
TEST_F(Collisions, BoxesOverlapOnlyWhenTheyShareAPixel) {
    struct Case {
        const char* name;
        int32_t x, y, width, height;
        bool overlaps;
    };
    // Against a 10 x 10 box at (100, 100).
    const Case cases[] = {
        {"touching the right edge", 110, 100, 5, 5, false},
        {"one pixel into the right", 109, 100, 5, 5, true},
        {"touching the left edge", 95, 100, 5, 5, false},
        {"one pixel into the left", 96, 100, 5, 5, true},
        {"touching the bottom", 100, 110, 5, 5, false},
        {"touching the top", 100, 95, 5, 5, false},
        {"one pixel into the top", 100, 96, 5, 5, true},
        {"touching a corner", 110, 110, 5, 5, false},
        {"inside", 102, 102, 2, 2, true},
        {"around it", 50, 50, 100, 100, true},
        {"far off, negative", -200, -200, 50, 50, false},
        {"zero width strictly inside still counts", 105, 105, 0, 5, true},
    };
    GameObject* fixed = box(ObjectKind::driftEnemy, 100, 100, 10, 10);
    for (const Case& c : cases) {
        GameObject* other = box(ObjectKind::playerShot, c.x, c.y, c.width, c.height);
        EXPECT_EQ(overlaps(*fixed, *other), c.overlaps) << c.name;
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(overlaps(*other, *fixed), c.overlaps) << c.name << " (reversed)";
    }
}

// The shot covers columns 120 to 123, which lie inside both the older enemy (100 to 131) and the
// newer one (110 to 141). One pass takes only the newer.
TEST_F(Collisions, TheShotDestroysOnlyTheNewestEnemyItTouchesAndScores) {
    GameObject* older = test::spawn(ObjectKind::driftEnemy, 100, 100);
    GameObject* newer = test::spawn(ObjectKind::driftEnemy, 110, 100);
    GameObject* missed = test::spawn(ObjectKind::driftEnemy, 500, 100);
    GameObject* shot = test::spawn(ObjectKind::playerShot, 120, 110);
    // Drops whatever spawning logged, so that the cues checked below come from the collisions
    // alone.
    world.clearCueLog();
    // 4294967196 + 300 passes 2^32 by 200, which is the score expected below.
    gameState.score = 4294967196u;  // 100 short of wrapping
    resolveCollisions();
    EXPECT_TRUE(isMarkedDead(newer));
    EXPECT_FALSE(isMarkedDead(older));
    EXPECT_FALSE(isMarkedDead(missed));
    EXPECT_TRUE(isMarkedDead(shot));
    EXPECT_EQ(gameState.enemiesLeft, 9u);
    EXPECT_EQ(gameState.score, 200u) << "300 points added in unsigned 32-bit arithmetic";
    EXPECT_EQ(gameState.playerHit, 0u);
    EXPECT_EQ(test::cueWords(world), Words{"effect explosion2"});

    // The dead shot is still listed, so until the sweep it goes on finding the dead enemy.
    resolveCollisions();
    EXPECT_EQ(gameState.enemiesLeft, 8u);
    // With the dead shot and the dead enemy gone, the third pass finds nothing to do and the older
    // enemy survives.
    sweep();
    resolveCollisions();
    EXPECT_EQ(gameState.enemiesLeft, 8u);
    EXPECT_FALSE(isMarkedDead(older));
}

TEST_F(Collisions, EdgeContactHitsNothingAndTheShotIgnoresBulletsAndThePlayer) {
    // The enemy (32 x 24) ends where the shot (4 x 14) begins; the bullet overlaps the shot's top and
    // the player its bottom, and the player's box starts on the enemy's right and the bullet's bottom edge.
    test::spawn(ObjectKind::driftEnemy, 100, 100);
    // The bullet is 10 high and fills rows 95 to 104, just above the player's first row, 105.
    test::spawn(ObjectKind::enemyBullet, 134, 95);
    GameObject* shot = test::spawn(ObjectKind::playerShot, 132, 100);
    test::spawn(ObjectKind::player, 132, 105);
    // With a single enemy left, one wrong hit would bring the count to 0.
    gameState.enemiesLeft = 1;
    world.clearCueLog();
    resolveCollisions();
    EXPECT_FALSE(isMarkedDead(shot));
    EXPECT_EQ(gameState.enemiesLeft, 1u);
    EXPECT_EQ(gameState.score, 0u);
    EXPECT_EQ(gameState.playerHit, 0u);
    EXPECT_TRUE(world.cueLog().empty());
}

TEST_F(Collisions, AShotFromAboveTheScreenStillHits) {
    GameObject* enemy = test::spawn(ObjectKind::driftEnemy, 100, -30);
    GameObject* shot = test::spawn(ObjectKind::playerShot, 110, 0);
    // The enemy fills rows -30 to -7 and the shot, 14 high, moves to rows -15 to -2, so they
    // overlap above the screen. The shot is already dead but still listed, and that is enough for
    // a hit.
    shot->update(15);  // y -15 is above its height: the shot kills itself
    ASSERT_TRUE(isMarkedDead(shot));
    resolveCollisions();
    EXPECT_TRUE(isMarkedDead(enemy));
    EXPECT_EQ(gameState.score, 300u);
}

// The shot kills the enemy first, then the player runs into the same enemy, which is still listed.
// Each kill takes one from the count, 10 to 8, and plays an explosion, but points are given for
// the shot alone.
TEST_F(Collisions, AnEnemyTouchingShotAndPlayerIsKilledTwice) {
    GameObject* enemy = test::spawn(ObjectKind::descendEnemy, 400, 520);
    GameObject* player = test::spawn(ObjectKind::player, 420, 540);
    test::spawn(ObjectKind::playerShot, 410, 525);
    world.clearCueLog();
    // A known start time lets the check below measure the sleep: 5000 - 1000 = 4000 ms.
    world.setTicks(1000);
    resolveCollisions();
    EXPECT_TRUE(isMarkedDead(enemy));
    EXPECT_FALSE(isMarkedDead(player));
    EXPECT_EQ(gameState.enemiesLeft, 8u);
    EXPECT_EQ(gameState.score, 300u);
    EXPECT_EQ(gameState.playerHit, 1u);
    EXPECT_EQ(test::cueWords(world),
              (Words{"effect explosion2", "effect explosion2", "stop all", "effect explosion1"}));
    EXPECT_EQ(world.ticks(), 5000u) << "the death sequence sleeps four seconds";
}

// Killing the enemy adds a bullet to the list between the two halves of the pass, so the player's
// half already sees it. The count drops once for the enemy and once for the bullet, 10 to 8.
TEST_F(Collisions, ASweepEnemysDyingBulletIsTestedAgainstThePlayerInTheSamePass) {
    gameState.level = 4;
    // Sweep enemy 38 x 30 at (400, 500): its last bullet appears at (419, 500).
    GameObject* enemy = test::spawn(ObjectKind::sweepEnemy, 400, 500);
    GameObject* player = test::spawn(ObjectKind::player, 410, 505);
    test::spawn(ObjectKind::playerShot, 402, 510);
    world.clearCueLog();
    resolveCollisions();
    // New objects go to the front of the list, so the bullet just dropped is there.
    GameObject* bullet = test::listedObjects().front();
    ASSERT_EQ(bullet->kind, ObjectKind::enemyBullet);
    EXPECT_EQ(bullet->x, 419);
    EXPECT_TRUE(isMarkedDead(bullet)) << "the newest hostile, the bullet, hits the player first";
    EXPECT_TRUE(isMarkedDead(enemy));
    EXPECT_FALSE(isMarkedDead(player));
    // A second kill of the enemy would have dropped a second bullet.
    EXPECT_EQ(test::countListed(ObjectKind::enemyBullet), 1) << "the enemy died once, dropping one bullet";
    EXPECT_EQ(gameState.enemiesLeft, 8u);
    EXPECT_EQ(gameState.score, 400u);
    EXPECT_EQ(gameState.playerHit, 1u);
    EXPECT_EQ(test::cueWords(world), (Words{"effect shot2", "effect explosion2", "stop all", "effect explosion1"}));
}

// Being hit lowers enemiesLeft even when the hostile was a bullet, here from 5 to 4, and gives no
// points. The bullet dies without a sound of its own; both cues belong to the player's death
// sequence.
TEST_F(Collisions, ABulletHittingThePlayerCountsAsAnEnemyLess) {
    GameObject* bullet = test::spawn(ObjectKind::enemyBullet, 420, 550);
    GameObject* player = test::spawn(ObjectKind::player, 400, 544);
    world.clearCueLog();
    gameState.enemiesLeft = 5;
    resolveCollisions();
    EXPECT_TRUE(isMarkedDead(bullet));
    EXPECT_FALSE(isMarkedDead(player));
    // The player is recorded as hit through playerHit but is neither marked dead nor taken off the
    // list.
    EXPECT_EQ(findByKind(ObjectKind::player), player);
    EXPECT_EQ(gameState.enemiesLeft, 4u);
    EXPECT_EQ(gameState.playerHit, 1u);
    EXPECT_EQ(gameState.score, 0u);
    EXPECT_EQ(test::cueWords(world), (Words{"stop all", "effect explosion1"}));
}

// The three boxes overlap one another, which shows that enemies and bullets do not collide among
// themselves.
TEST_F(Collisions, WithNeitherShotNorPlayerNothingHappens) {
    test::spawn(ObjectKind::driftEnemy, 100, 100);
    test::spawn(ObjectKind::driftEnemy, 100, 100);
    test::spawn(ObjectKind::enemyBullet, 110, 110);
    resolveCollisions();
    for (GameObject* object : test::listedObjects()) EXPECT_FALSE(isMarkedDead(object));
    EXPECT_EQ(gameState.enemiesLeft, 10u);
}

}  // namespace
}  // namespace qv
