#include "game/collisions.h"

#include "game/game_state.h"
#include "game/object_registry.h"
#include "game/wrapping_math.h"

namespace qv {

namespace {
// Each enemy shot down is worth this much times the level.
constexpr uint32_t pointsPerLevel = 100;

// The first listed object, newest first, of a kind that counts whose box overlaps target's. Dead
// objects count: the flag is not consulted until the sweep.
GameObject* firstOverlapping(const GameObject& target, bool (*counts)(ObjectKind)) {
    return findFirst(
        [&](const GameObject& candidate) { return counts(candidate.kind) && overlaps(candidate, target); });
}

}  // namespace

bool overlaps(const GameObject& a, const GameObject& b) {
    return wrappingSum(a.x, a.width) > b.x && wrappingSum(a.y, a.height) > b.y && wrappingSum(b.x, b.width) > a.x &&
           wrappingSum(b.y, b.height) > a.y;
}

void resolveCollisions() {
    // Both looked up before anything is killed.
    GameObject* player = findByKind(ObjectKind::player);
    GameObject* shot = findByKind(ObjectKind::playerShot);
    if (shot != nullptr) {
        if (GameObject* enemy = firstOverlapping(*shot, isTarget)) {
            enemy->kill();
            shot->kill();
            gameState.enemiesLeft -= 1;
            gameState.score += pointsPerLevel * gameState.level;
        }
    }
    if (player != nullptr) {
        if (GameObject* hostile = firstOverlapping(*player, isHostile)) {
            // Whatever touched the player counts as one enemy fewer, even a bullet.
            hostile->kill();
            player->kill();
            gameState.playerHit = 1;
            gameState.enemiesLeft -= 1;
        }
    }
}

}  // namespace qv
