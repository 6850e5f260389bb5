#include "game/player.h"

#include "game/wrapping_math.h"
#include "platform/clock.h"
#include "platform/devices.h"
#include "platform/sound.h"

namespace qv {

Player::Player(int32_t startX, int32_t startY) { place(startX, startY, ObjectKind::player); }

void Player::kill() {
    // The whole game stands still while the ship explodes; the player stays listed.
    stopAllSound();
    sleepMilliseconds(1000);
    playEffect(explosion1Segment);
    sleepMilliseconds(3000);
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
