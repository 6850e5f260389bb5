/*
 * Tests the enemy kinds and their bullets by calling update and kill directly, without the
 * collision pass. Movement is checked with whole elapsed times at the exact pixel where a kind
 * wraps, turns or is removed. Kills are checked by their sound cues and by the bullet that some
 * kinds leave at the front of the object list. Firing depends on the shared gameRandom, so those
 * tests follow its state step by step, and on enemiesLeft, which must be set before an enemy
 * updates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/enemies.h"
#include "game/game_state.h"
#include "game/new_enemy.h"
#include "game/object_registry.h"
#include "game/random.h"
#include "support/cue_words.h"
#include "tests/game/object_test.h"

namespace qv {
namespace {

using test::ObjectTest;
using test::sizeOf;
using Words = std::vector<std::string>;

class Enemies : public ObjectTest {
protected:
    // The firing rule takes a draw modulo a multiple of this count, so it starts above zero.
    Enemies() { gameState.enemiesLeft = 20; }
};

// Builds one enemy for each level through newEnemy. The start at x -7 shows that a place off the
// screen is kept as given.
TEST_F(Enemies, EveryKindIsBuiltWithItsImagesSizeAndNoSound) {
    for (uint32_t level = 1; level <= levelCount; ++level) {
        const ObjectKind kind = enemyOfLevel(level);
        GameObject* enemy = newEnemy(kind, -7, 9);
        ASSERT_NE(enemy, nullptr) << "kind " << kind;
        EXPECT_EQ(enemy->kind, kind);
        EXPECT_EQ(enemy->x, -7);
        EXPECT_EQ(enemy->y, 9);
        EXPECT_EQ(enemy->width, sizeOf(kind).width) << "kind " << kind;
        EXPECT_EQ(enemy->height, sizeOf(kind).height) << "kind " << kind;
        EXPECT_EQ(test::listedObjects().front(), enemy);
    }
    // Kinds that are not enemies, including the one just past the last level's, give null and add
    // nothing to the list. The count below therefore stays at the eight enemies built above.
    for (ObjectKind kind : {ObjectKind{0}, ObjectKind::player, ObjectKind::playerShot, ObjectKind::enemyBullet,
                            enemyOfLevel(levelCount + 1)})
        EXPECT_EQ(newEnemy(kind, 0, 0), nullptr) << "kind " << kind;
    EXPECT_EQ(test::listedObjects().size(), 8u);
    EXPECT_TRUE(world.cueLog().empty());
}

// A move is the elapsed time divided by the kind's own divisor, rounded down: 4 for drift, 3 for
// descend, 6 for slow drift and sweep. The limit itself is still allowed: drift at 1028 moves 16 /
// 4 = 4 to 1032, which is 32 + 1000, and stays, while 20 / 4 = 5 takes it to 1033 and back to
// -200. Descend also drops 80 when it wraps. Sweep drops 80 and reverses, but keeps the x it has
// reached.
TEST_F(Enemies, CrossingKindsMoveWrapAndTurnAtTheirExactBoundaries) {
    struct Case {
        const char* name;
        ObjectKind kind;
        int32_t x, y;
        int32_t direction;  // SweepEnemy only
        uint32_t elapsed;
        int32_t expectedX, expectedY, expectedDirection;
    };
    // Widths: drift 32, descend 34, slow drift 36, sweep 38.
    const Case cases[] = {
        {"drift below divisor", ObjectKind::driftEnemy, 100, 50, 1, 3, 100, 50, 1},
        {"drift 7 ms", ObjectKind::driftEnemy, 100, 50, 1, 7, 101, 50, 1},
        {"drift at width+1000", ObjectKind::driftEnemy, 1028, 50, 1, 16, 1032, 50, 1},
        {"drift past it", ObjectKind::driftEnemy, 1028, 50, 1, 20, -200, 50, 1},
        {"descend below divisor", ObjectKind::descendEnemy, 100, 50, 1, 2, 100, 50, 1},
        {"descend at width+1000", ObjectKind::descendEnemy, 1031, 50, 1, 9, 1034, 50, 1},
        {"descend wraps and drops", ObjectKind::descendEnemy, 1032, 50, 1, 9, -200, 130, 1},
        {"descend drops below the screen", ObjectKind::descendEnemy, 1032, 900, 1, 9, -200, 980, 1},
        {"slow drift below divisor", ObjectKind::slowDriftEnemy, 100, 50, 1, 5, 100, 50, 1},
        {"slow drift at width+1000", ObjectKind::slowDriftEnemy, 1030, 50, 1, 36, 1036, 50, 1},
        {"slow drift past it", ObjectKind::slowDriftEnemy, 1030, 50, 1, 42, -200, 50, 1},
        {"sweep below divisor", ObjectKind::sweepEnemy, 100, 50, 1, 5, 100, 50, 1},
        {"sweep right at width+800", ObjectKind::sweepEnemy, 832, 50, 1, 36, 838, 50, 1},
        {"sweep right turns", ObjectKind::sweepEnemy, 832, 50, 1, 42, 839, 130, -1},
        {"sweep left", ObjectKind::sweepEnemy, 400, 50, -1, 60, 390, 50, -1},
        {"sweep left at -width", ObjectKind::sweepEnemy, -32, 50, -1, 36, -38, 50, -1},
        {"sweep left turns", ObjectKind::sweepEnemy, -32, 50, -1, 42, -39, 130, 1},
    };
    for (const Case& c : cases) {
        GameObject* enemy = test::spawn(c.kind, c.x, c.y);
        // The cast gives null for the other kinds, which have no direction to set or check.
        auto* sweep = dynamic_cast<SweepEnemy*>(enemy);
        if (sweep != nullptr) sweep->direction = c.direction;
        enemy->update(c.elapsed);
        EXPECT_EQ(enemy->x, c.expectedX) << c.name;
        EXPECT_EQ(enemy->y, c.expectedY) << c.name;
        if (sweep != nullptr) {
            EXPECT_EQ(sweep->direction, c.expectedDirection) << c.name;
        }
    }
}

// Each row gives the starting y, the elapsed time, the y expected and whether the bullet is dead.
// The fall is the time divided by 3, rounded down: 33 / 3 = 11 takes 800 to 811, one past the
// limit. The last row shows that the limit is tested even when no time has passed.
TEST_F(Enemies, BulletFallsAndIsRemovedOnlyPast800PlusItsHeight) {
    // Height 10: the limit is 810.
    test::expectFlights(ObjectKind::enemyBullet, {
                                                     {100, 2, 100, false},
                                                     {100, 17, 105, false},
                                                     {800, 30, 810, false},
                                                     {800, 33, 811, true},
                                                     {2000, 0, 2000, true},
                                                 });
}

// The screen is 800 by 600, and a bullet starting exactly on an edge is silent. Each silent case
// has only one coordinate out of bounds, so both are tested separately.
TEST_F(Enemies, BulletSoundsOnlyWhenItStartsStrictlyInsideTheScreen) {
    struct Case {
        int32_t x, y;
        bool sounds;
    };
    const Case cases[] = {
        {0, 300, false},  {800, 300, false},  {400, 0, false}, {400, 600, false},
        {-5, 300, false}, {400, 1000, false}, {1, 1, true},    {799, 599, true},
    };
    for (const Case& c : cases) {
        world.clearCueLog();
        test::spawn(ObjectKind::enemyBullet, c.x, c.y);
        EXPECT_EQ(test::cueWords(world), c.sounds ? Words{"effect shot2"} : Words{}) << c.x << ", " << c.y;
    }
}

// The bullet's cue comes before the explosion because a firing kind drops its bullet first. For
// the squad enemy at x -100 the bullet starts at -100 + 22 = -78; it is created all the same, but
// makes no sound.
TEST_F(Enemies, StandardKillExplodesAndFiringKillDropsABulletFirst) {
    struct Case {
        ObjectKind kind;
        int32_t x, y;
        Words cues;
        bool dropsBullet;
    };
    const Case cases[] = {
        {ObjectKind::driftEnemy, 100, 100, {"effect explosion2"}, false},
        {ObjectKind::descendEnemy, 100, 100, {"effect explosion2"}, false},
        {ObjectKind::slowDriftEnemy, 100, 100, {"effect explosion2"}, false},
        {ObjectKind::bounceEnemy, 100, 100, {"effect explosion2"}, false},
        {ObjectKind::swarmEnemy, 100, 100, {"effect explosion2"}, false},
        {ObjectKind::zigzagEnemy, 100, 100, {"effect explosion2"}, false},
        {ObjectKind::sweepEnemy, 100, 100, {"effect shot2", "effect explosion2"}, true},
        {ObjectKind::squadEnemy, 100, 100, {"effect shot2", "effect explosion2"}, true},
        {ObjectKind::squadEnemy, -100, 100, {"effect explosion2"}, true},  // bullet off screen is silent
    };
    for (const Case& c : cases) {
        world.clearCueLog();
        GameObject* enemy = test::spawn(c.kind, c.x, c.y);
        enemy->kill();
        EXPECT_TRUE(test::isMarkedDead(enemy)) << "kind " << c.kind;
        EXPECT_EQ(test::cueWords(world), c.cues) << "kind " << c.kind;
        // A dropped bullet is newer than its enemy and so stands in front of it. If nothing was
        // dropped, the enemy itself is still first.
        GameObject* newest = test::listedObjects().front();
        if (c.dropsBullet) {
            ASSERT_EQ(newest->kind, ObjectKind::enemyBullet) << "kind " << c.kind;
            // Squad width 45: 45 / 2 rounds down to 22.
            EXPECT_EQ(newest->x, c.x + sizeOf(c.kind).width / 2) << "kind " << c.kind;
            EXPECT_EQ(newest->y, c.y);
            EXPECT_FALSE(test::isMarkedDead(newest));
        } else {
            EXPECT_EQ(newest, enemy) << "kind " << c.kind;
        }
        // Empties the list, so the next case cannot mistake an old bullet for its own.
        markAllDead();
        sweep();
    }
}

// Runs updates of one firing enemy and checks every draw and every bullet against a copy of the
// generator: one draw per update, a bullet exactly when draw mod (enemiesLeft * factor) < elapsed.
TEST_F(Enemies, FiringTestDrawsOnEveryUpdateAndFiresByTheFormationsSize) {
    struct Case {
        ObjectKind kind;
        uint32_t enemiesLeft;
        uint32_t factor;
    };
    const Case cases[] = {
        {ObjectKind::slowDriftEnemy, 1, 300},
        {ObjectKind::slowDriftEnemy, 23, 300},
        {ObjectKind::sweepEnemy, 1, 400},
        {ObjectKind::sweepEnemy, 32, 400},
    };
    // A time of 0 can never fire, as no unsigned remainder is below 0. With one enemy left 1200
    // must fire, since it exceeds both 300 and 400; with 32 left the sweep's remainder runs up to
    // 12799, and 1200 fires only now and then.
    const uint32_t elapsedCycle[] = {0, 16, 17, 250, 1200};
    for (const Case& c : cases) {
        gameState.enemiesLeft = c.enemiesLeft;
        // A copy, so stepping it leaves the game's generator alone. Both start in the same state
        // and must stay level as long as each update draws exactly once.
        RandomGenerator expected = gameRandom;
        GameObject* enemy = test::spawn(c.kind, 20, 100);
        int bullets = 0;
        for (int i = 0; i < 200; ++i) {
            const uint32_t elapsed = elapsedCycle[i % 5];
            enemy->update(elapsed);
            const auto draw = static_cast<uint32_t>(expected.next());
            const bool fires = draw % (c.enemiesLeft * c.factor) < elapsed;
            // Fatal, because once the two generators part, every later prediction would be wrong
            // as well.
            ASSERT_EQ(gameRandom.state, expected.state) << "update " << i;
            // The bool adds 0 or 1. Earlier bullets stay listed, since this loop updates only the
            // enemy, so the count grows by one with each shot.
            ASSERT_EQ(test::countListed(ObjectKind::enemyBullet), bullets + fires) << "update " << i;
            if (fires) {
                ++bullets;
                GameObject* bullet = test::listedObjects().front();
                // The enemy's place is read after its update, so the bullet must start from where
                // the move has taken it.
                EXPECT_EQ(bullet->x, enemy->x + enemy->width / 2);
                EXPECT_EQ(bullet->y, enemy->y);
            }
        }
        EXPECT_GT(bullets, 0) << "kind " << c.kind << " never fired: the case shows nothing";
        markAllDead();
        sweep();
    }
}

// The generator is shared, so a needless draw here would shift the numbers that other objects get.
// After 300 updates its state must still equal that of a freshly made one.
TEST_F(Enemies, NonFiringKindsDrawNothingWhileMoving) {
    for (ObjectKind kind : {ObjectKind::driftEnemy, ObjectKind::descendEnemy, ObjectKind::bounceEnemy}) {
        GameObject* enemy = test::spawn(kind, 100, 100);
        for (int i = 0; i < 100; ++i) enemy->update(16);
    }
    EXPECT_EQ(gameRandom.state, RandomGenerator{}.state);
    EXPECT_EQ(test::countListed(ObjectKind::enemyBullet), 0);
}

}  // namespace
}  // namespace qv
