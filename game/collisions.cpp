#include "game/collisions.h"

#include "game/game_state.h"
#include "game/object_registry.h"
#include "game/wrapping_math.h"

namespace qv {

namespace {

// The first listed object, newest first, of kind minKind or above whose box overlaps target's.
// Dead objects count: the flag is not consulted until the sweep.
GameObject* firstOverlapping(const GameObject& target, uint32_t minKind) {
    return findFirst([&](const GameObject& candidate) { return candidate.kind >= minKind && overlaps(candidate, target); });
}

}  // namespace

bool overlaps(const GameObject& a, const GameObject& b) {
    return wrappingSum(a.x, a.width) > b.x && wrappingSum(a.y, a.height) > b.y &&
           wrappingSum(b.x, b.width) > a.x && wrappingSum(b.y, b.height) > a.y;
}

void resolveCollisions() {
    // Both looked up before anything is killed.
    GameObject* player = findByKind(kindPlayer);
    GameObject* shot = findByKind(kindPlayerShot);
    if (shot != nullptr) {
        if (GameObject* enemy = firstOverlapping(*shot, kindDriftEnemy)) {
            enemy->kill();
            shot->kill();
            gameState.enemiesLeft -= 1;
            gameState.score += 100 * gameState.level;
        }
    }
    if (player != nullptr) {
        if (GameObject* hostile = firstOverlapping(*player, kindEnemyBullet)) {
            // Whatever touched the player counts as one enemy fewer, even a bullet.
            hostile->kill();
            player->kill();
            gameState.playerHit = 1;
            gameState.enemiesLeft -= 1;
        }
    }
}

}  // namespace qv
