#include "game/roaming_enemies.h"

#include "game/game_state.h"
#include "game/random.h"
#include "game/wrapping_math.h"
#include "platform/clock.h"
#include "platform/devices.h"

namespace qv {

int32_t swarmDx = 0;
int32_t swarmDy = 0;
uint32_t swarmTurnTime = 0;
int32_t squadDx = 0;
int32_t squadDy = 0;

namespace {

// The bouncers keep above the HUD and the player's row: their box ends 480 pixels down; the squad
// turns 10 pixels higher.
constexpr int32_t bounceFloor = 480;
constexpr int32_t squadFloor = 470;
// The squad's sideways turns lie off the screen on both sides, so it sweeps in and out of view.
constexpr int32_t squadLeftTurn = -400;
constexpr int32_t squadRightTurn = 1200;
// A swarm member that has sunk this far below the screen comes back in from above it.
constexpr int32_t swarmSinkLimit = 1000;
constexpr int32_t swarmReentryY = -100;
// The swarm picks a new heading once this many milliseconds have passed.
constexpr uint32_t swarmTurnInterval = 1000;
// A zigzagger wraps round a strip wider and taller than the screen.
constexpr int32_t zigzagWrapX = 1000;
constexpr int32_t zigzagWrapY = 800;
// One in this many milliseconds of elapsed time reverses a zigzagger's sideways direction.
constexpr uint32_t zigzagReversalOdds = 10000;
// The firing factor of the swarm and the squad (the enemies' firing test).
constexpr uint32_t roamingFiringFactor = 300;

// -1, 0 or +1 from one draw.
int32_t drawHeading() { return rand() % 3 - 1; }

// After a turn, the other heading component: always drawn anew when few enemies are left or when
// it is 0 (so the enemy never stands still), otherwise kept. The second draw happens only if set.
void reroll(int32_t& component) {
    const auto draw = static_cast<uint32_t>(rand());
    if (remainderOf(draw, gameState.enemiesLeft) < 5 || component == 0) component = drawHeading();
}

}  // namespace

BounceEnemy::BounceEnemy(int32_t startX, int32_t startY) : Enemy(startX, startY, ObjectKind::bounceEnemy) {}

void BounceEnemy::update(uint32_t elapsed) {
    const uint32_t step = elapsed / 3;
    x = moveBy(x, dx, step);
    y = moveBy(y, dy, step);
    // Only a heading that points out of the box turns, so enemies starting outside fly in.
    if (x < 0 && dx < 0) {
        dx = 1;
        reroll(dy);
    }
    if (wrappingSum(x, width) > screenWidth && dx > 0) {
        dx = -1;
        reroll(dy);
    }
    if (y < 0 && dy < 0) {
        dy = 1;
        reroll(dx);
    }
    if (y > bounceFloor - height && dy > 0) {
        dy = -1;
        reroll(dx);
    }
}

SwarmEnemy::SwarmEnemy(int32_t startX, int32_t startY) : Enemy(startX, startY, ObjectKind::swarmEnemy) {
    swarmDx = 0;
    swarmDy = 1;
    swarmTurnTime = getTickCount();
}

void SwarmEnemy::update(uint32_t elapsed) {
    y = moveBy(y, swarmDy, elapsed / 11);
    x = moveBy(x, swarmDx, elapsed / 10);
    // The clock runs on the frame's tick count, so only the first member of a frame re-rolls.
    if (gameState.frameTime - swarmTurnTime > swarmTurnInterval) {
        swarmTurnTime = gameState.frameTime;
        swarmDy = rand() % 3;  // never upward
        swarmDx = drawHeading();
    }
    if (wrappingSum(x, width) > screenWidth && swarmDx > 0) swarmDx = -1;
    if (x < 0 && swarmDx < 0) swarmDx = 1;
    if (y > swarmSinkLimit) y = swarmReentryY;
    firingTest(elapsed, roamingFiringFactor);
}

SquadEnemy::SquadEnemy(int32_t startX, int32_t startY) : FiringKillEnemy(startX, startY, ObjectKind::squadEnemy) {
    squadDx = 1;
    squadDy = 0;
}

void SquadEnemy::update(uint32_t elapsed) {
    const uint32_t step = elapsed / 3;
    x = moveBy(x, squadDx, step);
    y = moveBy(y, squadDy, step);
    if (x < squadLeftTurn && squadDx < 0) {
        squadDx = 1;
        reroll(squadDy);
    }
    if (x > squadRightTurn && squadDx > 0) {
        squadDx = -1;
        reroll(squadDy);
    }
    if (y < 0 && squadDy < 0) {
        squadDy = 1;
        reroll(squadDx);
    }
    if (y > squadFloor - height && squadDy > 0) {
        squadDy = -1;
        reroll(squadDx);
    }
    firingTest(elapsed, roamingFiringFactor);
}

ZigzagEnemy::ZigzagEnemy(int32_t startX, int32_t startY) : Enemy(startX, startY, ObjectKind::zigzagEnemy) {}

void ZigzagEnemy::update(uint32_t elapsed) {
    y = advance(y, elapsed / 3);
    x = moveBy(x, sideDirection, elapsed / 5);
    if (x > zigzagWrapX) x = -width;
    if (y > zigzagWrapY) y = -height;
    if (x < -width && sideDirection <= 0) x = zigzagWrapX;
    const auto draw = static_cast<uint32_t>(rand());
    if (draw % zigzagReversalOdds < elapsed) sideDirection = -sideDirection;
}

}  // namespace qv
