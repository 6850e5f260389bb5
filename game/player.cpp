#include "game/player.h"

#include "game/wrapping_math.h"
#include "platform/clock.h"
#include "platform/devices.h"
#include "platform/sound.h"

namespace qv {

namespace {
// The explosion sounds a second into the pause, and the pause ends three seconds after it.
constexpr uint32_t silenceBeforeExplosion = 1000;
constexpr uint32_t explosionPause = 3000;
}  // namespace

Player::Player(int32_t startX, int32_t startY) { place(startX, startY, ObjectKind::player); }

void Player::kill() {
    // The whole game stands still while the ship explodes; the player stays listed.
    stopAllSound();
    sleepMilliseconds(silenceBeforeExplosion);
    playEffect(explosion1Segment);
    sleepMilliseconds(explosionPause);
}

void Player::update(uint32_t) {
    if (wrappingSum(x, width) > screenWidth) x = screenWidth - width;
    if (x < 0) x = 0;
}

PlayerShot::PlayerShot(int32_t startX, int32_t startY) {
    place(startX, startY, ObjectKind::playerShot);
    playEffect(shot1Segment);
}

void PlayerShot::update(uint32_t elapsed) {
    y = moveBy(y, -1, elapsed);
    if (y < -height) kill();
}

}  // namespace qv
