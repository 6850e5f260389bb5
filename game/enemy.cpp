#include "game/enemies.h"
#include "game/game_state.h"
#include "game/object_registry.h"
#include "game/random.h"
#include "game/wrapping_math.h"
#include "platform/sound.h"

namespace qv {

Enemy::Enemy(int32_t startX, int32_t startY, ObjectKind enemyKind) { place(startX, startY, enemyKind); }

void Enemy::kill() {
    GameObject::kill();
    playEffect(explosion2Segment);
}

void Enemy::fireBullet() {
    // The bullet is listed at the head, so a running update pass does not reach it. Without
    // memory for it, simply no bullet is fired.
    createObject<EnemyBullet>(wrappingSum(x, width / 2), y);
}

void Enemy::firingTest(uint32_t elapsed, uint32_t factor) {
    // The draw is made on every update, bullet or not, to keep the one random sequence in step.
    const auto draw = static_cast<uint32_t>(rand());
    if (remainderOf(draw, gameState.enemiesLeft * factor) < elapsed) fireBullet();
}

void FiringKillEnemy::kill() {
    fireBullet();
    Enemy::kill();
}

}  // namespace qv
