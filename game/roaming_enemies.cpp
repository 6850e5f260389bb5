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
    if (y > 480 - height && dy > 0) {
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
    if (gameState.frameTime - swarmTurnTime > 1000) {
        swarmTurnTime = gameState.frameTime;
        swarmDy = rand() % 3;  // never upward
        swarmDx = drawHeading();
    }
    if (wrappingSum(x, width) > screenWidth && swarmDx > 0) swarmDx = -1;
    if (x < 0 && swarmDx < 0) swarmDx = 1;
    if (y > 1000) y = -100;
    firingTest(elapsed, 300);
}

SquadEnemy::SquadEnemy(int32_t startX, int32_t startY) : FiringKillEnemy(startX, startY, ObjectKind::squadEnemy) {
    squadDx = 1;
    squadDy = 0;
}

void SquadEnemy::update(uint32_t elapsed) {
    const uint32_t step = elapsed / 3;
    x = moveBy(x, squadDx, step);
    y = moveBy(y, squadDy, step);
    // The sideways turns lie well off the screen, so the squad sweeps in and out of view.
    if (x < -400 && squadDx < 0) {
        squadDx = 1;
        reroll(squadDy);
    }
    if (x > 1200 && squadDx > 0) {
        squadDx = -1;
        reroll(squadDy);
    }
    if (y < 0 && squadDy < 0) {
        squadDy = 1;
        reroll(squadDx);
    }
    if (y > 470 - height && squadDy > 0) {
        squadDy = -1;
        reroll(squadDx);
    }
    firingTest(elapsed, 300);
}

ZigzagEnemy::ZigzagEnemy(int32_t startX, int32_t startY) : Enemy(startX, startY, ObjectKind::zigzagEnemy) {}

void ZigzagEnemy::update(uint32_t elapsed) {
    y = advance(y, elapsed / 3);
    x = moveBy(x, sideDirection, elapsed / 5);
    if (x > 1000) x = -width;
    if (y > 800) y = -height;
    if (x < -width && sideDirection <= 0) x = 1000;
    // Reverses sideways about once in 10000 ms of elapsed time.
    const auto draw = static_cast<uint32_t>(rand());
    if (draw % 10000 < elapsed) sideDirection = -sideDirection;
}

}  // namespace qv
