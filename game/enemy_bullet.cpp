#include "game/enemies.h"
#include "game/wrapping_math.h"
#include "platform/devices.h"
#include "platform/sound.h"

namespace qv {

namespace {
// A bullet is removed only well below the screen: 200 pixels plus its own height past the bottom.
constexpr int32_t bulletFloor = 800;
}  // namespace

EnemyBullet::EnemyBullet(int32_t startX, int32_t startY) {
    place(startX, startY, ObjectKind::enemyBullet);
    // A bullet dropped off the visible screen is fired silently.
    if (x > 0 && x < screenWidth && y > 0 && y < screenHeight) playEffect(shot2Segment);
}

void EnemyBullet::update(uint32_t elapsed) {
    y = advance(y, elapsed / 3);
    if (y > wrappingSum(height, bulletFloor)) kill();
}

}  // namespace qv
