/*
 * Turns an ObjectKind known only at run time into the matching concrete enemy class, which
 * createObject then builds and puts at the head of the registry.
 */
#include "game/new_enemy.h"

#include "game/enemies.h"
#include "game/object_registry.h"
#include "game/roaming_enemies.h"

namespace qv {

GameObject* newEnemy(ObjectKind kind, int32_t x, int32_t y) {
    switch (kind) {
        case ObjectKind::driftEnemy: return createObject<DriftEnemy>(x, y);
        case ObjectKind::descendEnemy: return createObject<DescendEnemy>(x, y);
        case ObjectKind::slowDriftEnemy: return createObject<SlowDriftEnemy>(x, y);
        case ObjectKind::sweepEnemy: return createObject<SweepEnemy>(x, y);
        case ObjectKind::bounceEnemy: return createObject<BounceEnemy>(x, y);
        case ObjectKind::swarmEnemy: return createObject<SwarmEnemy>(x, y);
        case ObjectKind::squadEnemy: return createObject<SquadEnemy>(x, y);
        case ObjectKind::zigzagEnemy: return createObject<ZigzagEnemy>(x, y);
        // Named one by one rather than caught by a default, so a compiler that warns about
        // unhandled enumerators can point here when a kind is added.
        case ObjectKind::player:
        case ObjectKind::playerShot:
        case ObjectKind::enemyBullet: break;
    }
    return nullptr;  // no enemy
}

}  // namespace qv
