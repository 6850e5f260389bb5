#include "game/enemies.h"
#include "game/wrapping_math.h"
#include "platform/devices.h"

namespace qv {

namespace {
// Enemies that leave on the right come back in from x -200, once they are a whole width past
// x 1000, well off the screen.
constexpr int32_t reentryX = -200;
constexpr int32_t rightWrapX = 1000;
// How far down a row moves each time it comes round again or turns.
constexpr int32_t rowDrop = 80;
// The firing factors of the slow drifters and the sweepers (the enemies' firing test).
constexpr uint32_t slowDriftFiringFactor = 300;
constexpr uint32_t sweepFiringFactor = 400;

bool pastRightWrap(const GameObject& enemy) { return enemy.x > wrappingSum(enemy.width, rightWrapX); }
}  // namespace

DriftEnemy::DriftEnemy(int32_t startX, int32_t startY) : Enemy(startX, startY, ObjectKind::driftEnemy) {}

void DriftEnemy::update(uint32_t elapsed) {
    x = advance(x, elapsed / 4);
    if (pastRightWrap(*this)) x = reentryX;
}

DescendEnemy::DescendEnemy(int32_t startX, int32_t startY) : Enemy(startX, startY, ObjectKind::descendEnemy) {}

void DescendEnemy::update(uint32_t elapsed) {
    x = advance(x, elapsed / 3);
    if (pastRightWrap(*this)) {
        x = reentryX;
        y = wrappingSum(y, rowDrop);
    }
}

SlowDriftEnemy::SlowDriftEnemy(int32_t startX, int32_t startY) : Enemy(startX, startY, ObjectKind::slowDriftEnemy) {}

void SlowDriftEnemy::update(uint32_t elapsed) {
    x = advance(x, elapsed / 6);
    if (pastRightWrap(*this)) x = reentryX;
    firingTest(elapsed, slowDriftFiringFactor);
}

SweepEnemy::SweepEnemy(int32_t startX, int32_t startY) : FiringKillEnemy(startX, startY, ObjectKind::sweepEnemy) {}

void SweepEnemy::update(uint32_t elapsed) {
    const uint32_t step = elapsed / 6;
    // It turns a whole width beyond the right edge, but as soon as it is wholly off the left one.
    if (direction == 1) {
        x = advance(x, step);
        if (x > wrappingSum(width, screenWidth)) {
            direction = -1;
            y = wrappingSum(y, rowDrop);
        }
    } else {
        x = moveBy(x, -1, step);
        if (x < -width) {
            direction = 1;
            y = wrappingSum(y, rowDrop);
        }
    }
    firingTest(elapsed, sweepFiringFactor);
}

}  // namespace qv
