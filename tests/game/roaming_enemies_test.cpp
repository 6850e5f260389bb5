/*
 * Checks how bounce, squad, zigzag and swarm enemies move, turn and consume random draws. Each
 * table row sets position, heading, elapsed time and generator state, runs one update, then
 * compares the position, the heading and the generator's final state. Bounce and zigzag enemies
 * carry their own heading, while the squad and the swarm each share one in globals. Constructing a
 * member resets that shared heading, so a case must set it after spawning.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "game/game_state.h"
#include "game/object_registry.h"
#include "game/random.h"
#include "game/roaming_enemies.h"
#include "tests/game/object_test.h"

namespace qv {
namespace {

using test::generatorAfter;
using test::ObjectTest;

// The start of the generator's sequence, which the cases below are worked out from:
// draws 41, 18467, 6334, 26500, 19169; mod 3 they are 2, 2, 1, 1, 2, so a heading drawn from
// them (mod 3 - 1) is +1, +1, 0, 0, +1.
class Roaming : public ObjectTest {};

// One update of a roaming enemy. skip draws are taken first, to start the update at a chosen point
// of the sequence; draws is how many the update itself must take (the firing test included).
struct Case {
    const char* name;
    int32_t x, y, dx, dy;
    uint32_t elapsed;
    // The squad and bounce cases use this as a divisor: a draw modulo it that falls below 5
    // re-rolls the other heading component. Few enemies therefore means frequent re-rolls, and
    // with 4 left every turn re-rolls.
    uint32_t enemiesLeft;
    int skip;
    int32_t expectedX, expectedY, expectedDx, expectedDy;
    int draws;
};

// The two callables hide where the heading lives, in the object or in globals, so one runner
// serves both. Enemy must be the class that spawn creates for kind, because the static_cast below
// is not checked at run time.
template <typename Enemy, typename SetHeading, typename GetHeading>
void runCases(ObjectKind kind, std::initializer_list<Case> cases, SetHeading setHeading, GetHeading heading) {
    for (const Case& c : cases) {
        gameState.enemiesLeft = c.enemiesLeft;
        auto* enemy = static_cast<Enemy*>(test::spawn(kind, c.x, c.y));
        setHeading(*enemy, c.dx, c.dy);
        // Set right before the update, so nothing drawn while spawning can shift the sequence the
        // row was worked out from.
        gameRandom = generatorAfter(c.skip);
        enemy->update(c.elapsed);
        EXPECT_EQ(enemy->x, c.expectedX) << c.name;
        EXPECT_EQ(enemy->y, c.expectedY) << c.name;
        const auto [dx, dy] = heading(*enemy);
        EXPECT_EQ(dx, c.expectedDx) << c.name;
        EXPECT_EQ(dy, c.expectedDy) << c.name;
        // Comparing states counts the draws: one more or one fewer gives a different state, even
        // when the drawn value had no visible effect.
        EXPECT_EQ(gameRandom.state, generatorAfter(c.skip + c.draws).state) << c.name;
        // Clears the list so that each row starts with its own enemy alone.
        markAllDead();
        sweep();
    }
}

// A step is elapsed / 3 pixels, so 9 ms moves 3 and 2 ms moves none. A turn changes the heading
// but not the position: from x 758 the enemy reaches 761 and stays there until later updates bring
// it back. In the "few left" row, 18467 mod 4 = 3 is below 5, so dy is re-rolled from the next
// draw, 6334 mod 3 - 1 = 0. That makes two draws.
TEST_F(Roaming, BounceTurnsOnlyOutwardHeadingsAndRerollsTheOtherComponent) {
    // Width 40, height 32: the box is 0 <= x <= 760, 0 <= y <= 448.
    runCases<BounceEnemy>(
        ObjectKind::bounceEnemy,
        {
            {"below divisor", 100, 100, 1, 1, 2, 20, 0, 100, 100, 1, 1, 0},
            {"right edge exactly", 757, 100, 1, 0, 9, 20, 0, 760, 100, 1, 0, 0},
            {"right turn, dy 0 always drawn", 758, 100, 1, 0, 9, 100, 0, 761, 100, -1, 1, 2},
            {"left edge exactly", 3, 100, -1, 0, 9, 20, 0, 0, 100, -1, 0, 0},
            {"left turn, dy kept (41 mod 100 >= 5)", 2, 100, -1, 1, 9, 100, 0, -1, 103, 1, 1, 1},
            {"left turn, few left (18467 mod 4 < 5)", 2, 100, -1, 1, 9, 4, 1, -1, 103, 1, 0, 2},
            {"remainder 4 re-rolls (41 mod 37)", 2, 100, -1, -1, 9, 37, 0, -1, 97, 1, 1, 2},
            {"remainder 5 keeps (41 mod 36)", 2, 100, -1, -1, 9, 36, 0, -1, 97, 1, -1, 1},
            {"bottom exactly", 100, 445, 1, 1, 9, 100, 0, 103, 448, 1, 1, 0},
            {"bottom turn, dx kept", 100, 446, 1, 1, 9, 100, 0, 103, 449, 1, -1, 1},
            {"top turn, dx 0 drawn", 100, 2, 0, -1, 9, 100, 0, 100, -1, 1, 1, 2},
            {"outside the box heading in", -300, 100, 1, 0, 9, 100, 0, -297, 100, 1, 0, 0},
            {"corner: both turn, in order", 758, 446, 1, 1, 9, 100, 0, 761, 449, -1, -1, 2},
        },
        [](BounceEnemy& e, int32_t dx, int32_t dy) {
            e.dx = dx;
            e.dy = dy;
        },
        [](BounceEnemy& e) {
            return std::pair{e.dx, e.dy};
        });
}

// Steps are elapsed / 3 as for the bounce enemy, but one firing draw follows whatever the turn
// used, so a row takes 1, 2 or 3 draws. In the "few left" row 18467 passes the re-roll test, 6334
// gives dy 0, and the firing draw is 26500 mod 1200 = 100, which is not below 9.
TEST_F(Roaming, SquadTurnsFarOffScreenAndAlwaysMakesItsFiringDraw) {
    // Width 45, height 24: turns at x < -400, x > 1200, y < 0, y > 446. No firing draw here is
    // below the elapsed time modulo 100 * 300 (or 4 * 300), so none of these fires.
    runCases<SquadEnemy>(
        ObjectKind::squadEnemy,
        {
            {"below divisor still draws", 100, 100, 1, 1, 2, 100, 0, 100, 100, 1, 1, 1},
            {"right limit exactly", 1197, 100, 1, 0, 9, 100, 0, 1200, 100, 1, 0, 1},
            {"right turn, dy 0 drawn", 1198, 100, 1, 0, 9, 100, 0, 1201, 100, -1, 1, 3},
            {"left limit exactly", -397, 100, -1, 0, 9, 100, 0, -400, 100, -1, 0, 1},
            {"left turn, few left", -398, 100, -1, -1, 9, 4, 1, -401, 97, 1, 0, 3},
            {"bottom exactly", 100, 443, 1, 1, 9, 100, 0, 103, 446, 1, 1, 1},
            {"bottom turn, dx kept", 100, 444, 1, 1, 9, 100, 0, 103, 447, 1, -1, 2},
            {"top turn, dx 0 drawn", 100, 2, 0, -1, 9, 100, 0, 100, -1, 1, 1, 3},
        },
        [](SquadEnemy&, int32_t dx, int32_t dy) {
            // The object is ignored because the whole squad shares this heading. Written before
            // the spawn, it would be lost, as the constructor puts it back to (1, 0).
            squadDx = dx;
            squadDy = dy;
        },
        [](SquadEnemy&) {
            return std::pair{squadDx, squadDy};
        });
}

// Sideways steps are elapsed / 5 and downward steps elapsed / 3, so 10 ms moves 2 and 3. A wrap
// drops the overshoot: 999 + 2 = 1001 becomes -46, not -45. Sideways, only the edge ahead is
// tested, so an enemy at -500 heading right stays where it is. The reversal comes after the move:
// with 42 ms the enemy still goes right to 108, and only then turns.
TEST_F(Roaming, ZigzagWrapsOnEverySideAndReversesAtRandom) {
    // Width 46, height 26. The one draw: 41 mod 10000 < elapsed reverses.
    runCases<ZigzagEnemy>(
        ObjectKind::zigzagEnemy,
        {
            {"below divisors", 100, 100, 1, 0, 2, 20, 0, 100, 100, 1, 0, 1},
            {"x 1000 stays", 998, 100, 1, 0, 10, 20, 0, 1000, 103, 1, 0, 1},
            {"past 1000 wraps to -width", 999, 100, 1, 0, 10, 20, 0, -46, 103, 1, 0, 1},
            {"at 1000 moving left stays", 1000, 100, -1, 0, 10, 20, 0, 998, 103, -1, 0, 1},
            {"-width moving left stays", -44, 100, -1, 0, 10, 20, 0, -46, 103, -1, 0, 1},
            {"past -width moving left wraps", -45, 100, -1, 0, 10, 20, 0, 1000, 103, -1, 0, 1},
            {"far left moving right never wraps", -500, 100, 1, 0, 0, 20, 0, -500, 100, 1, 0, 1},
            {"y 800 stays", 100, 797, 1, 0, 9, 20, 0, 101, 800, 1, 0, 1},
            {"past 800 wraps to -height", 100, 798, 1, 0, 9, 20, 0, 101, -26, 1, 0, 1},
            {"draw equal to elapsed keeps", 100, 100, 1, 0, 41, 20, 0, 108, 113, 1, 0, 1},
            {"draw below elapsed reverses", 100, 100, 1, 0, 42, 20, 0, 108, 114, -1, 0, 1},
        },
        [](ZigzagEnemy& e, int32_t side, int32_t) { e.sideDirection = side; },
        [](ZigzagEnemy& e) {
            // There is no vertical heading; the constant 0 matches the zeros in the dy columns.
            return std::pair{e.sideDirection, 0};
        });
}

// The divisions round down before dy is applied: 10 ms moves 1 sideways and none down even with dy
// 2, while 22 ms gives 2 sideways and 2 * 2 = 4 down. The clock difference is unsigned, so it
// survives the wrap: 10 - 0xFFFFFC00 is 1034, which is over 1000 and re-rolls. At the side edges
// only the heading changes; 759 + 42 = 801 turns it but leaves x at 759.
TEST_F(Roaming, SwarmMovesOnSharedHeadingsAndRerollsOnTheFrameClock) {
    struct SwarmCase {
        const char* name;
        int32_t x, y, dx, dy;
        uint32_t elapsed, frameTime, turnTime;
        int32_t expectedX, expectedY, expectedDx, expectedDy;
        uint32_t expectedTurnTime;
        int draws;
    };
    // Width 42: turns sideways at x + 42 > 800 and x < 0. The re-roll draws dy (41 mod 3 = 2) then
    // dx (18467 mod 3 - 1 = +1); the firing test draws last.
    const SwarmCase cases[] = {
        {"slow axes", 100, 100, 1, 2, 10, 0, 0, 101, 100, 1, 2, 0, 1},
        {"both axes", 100, 100, -1, 2, 22, 0, 0, 98, 104, -1, 2, 0, 1},
        {"clock exactly 1000", 100, 100, 1, 1, 0, 1000, 0, 100, 100, 1, 1, 0, 1},
        {"clock 1001 re-rolls", 100, 100, 0, 0, 0, 1001, 0, 100, 100, 1, 2, 1001, 3},
        {"clock across the wrap", 100, 100, 0, 0, 0, 10, 0xFFFFFC00u, 100, 100, 1, 2, 10, 3},
        {"right edge exactly", 758, 100, 1, 0, 0, 0, 0, 758, 100, 1, 0, 0, 1},
        {"past right edge", 759, 100, 1, 0, 0, 0, 0, 759, 100, -1, 0, 0, 1},
        {"left edge exactly", 0, 100, -1, 0, 0, 0, 0, 0, 100, -1, 0, 0, 1},
        {"past left edge", -1, 100, -1, 0, 0, 0, 0, -1, 100, 1, 0, 0, 1},
        {"y 1000 stays", 100, 999, 0, 1, 11, 0, 0, 100, 1000, 0, 1, 0, 1},
        {"past 1000 jumps to -100", 100, 1000, 0, 1, 11, 0, 0, 100, -100, 0, 1, 0, 1},
    };
    gameState.enemiesLeft = 20;
    for (const SwarmCase& c : cases) {
        GameObject* enemy = test::spawn(ObjectKind::swarmEnemy, c.x, c.y);
        // The heading and the turn time must follow the spawn, since the constructor overwrites
        // all three.
        swarmDx = c.dx;
        swarmDy = c.dy;
        swarmTurnTime = c.turnTime;
        gameState.frameTime = c.frameTime;
        gameRandom = RandomGenerator{};
        enemy->update(c.elapsed);
        EXPECT_EQ(enemy->x, c.expectedX) << c.name;
        EXPECT_EQ(enemy->y, c.expectedY) << c.name;
        EXPECT_EQ(swarmDx, c.expectedDx) << c.name;
        EXPECT_EQ(swarmDy, c.expectedDy) << c.name;
        EXPECT_EQ(swarmTurnTime, c.expectedTurnTime) << c.name;
        EXPECT_EQ(gameRandom.state, generatorAfter(c.draws).state) << c.name;
        markAllDead();
        sweep();
    }
}

TEST_F(Roaming, ConstructorsResetTheSharedHeadings) {
    // These values differ from the ones the constructors set, so a constructor that left them
    // alone would fail the checks.
    swarmDx = -1;
    swarmDy = 0;
    squadDx = -1;
    squadDy = 1;
    world.setTicks(7777);
    test::spawn(ObjectKind::swarmEnemy, 0, 0);
    test::spawn(ObjectKind::squadEnemy, 0, 0);
    EXPECT_EQ(swarmDx, 0);
    EXPECT_EQ(swarmDy, 1);
    // Taken from the clock at construction, so a new member also restarts the wait of more than
    // 1000 ms before the next re-roll.
    EXPECT_EQ(swarmTurnTime, 7777u);
    EXPECT_EQ(squadDx, 1);
    EXPECT_EQ(squadDy, 0);
    auto* bounce = static_cast<BounceEnemy*>(test::spawn(ObjectKind::bounceEnemy, 0, 0));
    auto* zigzag = static_cast<ZigzagEnemy*>(test::spawn(ObjectKind::zigzagEnemy, 0, 0));
    EXPECT_EQ(bounce->dx, 1);
    EXPECT_EQ(bounce->dy, 0);
    EXPECT_EQ(zigzag->sideDirection, 1);
}

TEST_F(Roaming, OneSwarmReRollPerFrameAndLaterMembersMoveByTheNewHeading) {
    gameState.enemiesLeft = 3;
    GameObject* oldest = test::spawn(ObjectKind::swarmEnemy, 100, 100);
    GameObject* middle = test::spawn(ObjectKind::swarmEnemy, 200, 100);
    GameObject* newest = test::spawn(ObjectKind::swarmEnemy, 300, 100);
    gameState.frameTime = 1001;  // heading (0, 1) until the first member re-rolls to (+1, 2)
    updateAll(22);
    // The newest member is updated first and moves by the old heading (0, 1): 22 / 11 = 2 down and
    // nothing sideways. Its re-roll comes after the move.
    EXPECT_EQ(newest->x, 300);
    EXPECT_EQ(newest->y, 102);
    // The re-roll stored the frame time 1001 as the turn time, so the difference is now 0 and this
    // member does not roll again. It moves by the new heading (+1, 2), 2 across and 4 down, and so
    // does the oldest.
    EXPECT_EQ(middle->x, 202);
    EXPECT_EQ(middle->y, 104);
    EXPECT_EQ(oldest->x, 102);
    // One re-roll (two draws) plus three firing draws.
    EXPECT_EQ(gameRandom.state, generatorAfter(5).state);
}

}  // namespace
}  // namespace qv
