#include "game/new_enemy.h"

#include "game/enemies.h"
#include "game/object_registry.h"
#include "game/roaming_enemies.h"

namespace qv {

GameObject* newEnemy(uint32_t kind, int32_t x, int32_t y) {
    switch (kind) {
        case kindDriftEnemy: return createObject<DriftEnemy>(x, y);
        case kindDescendEnemy: return createObject<DescendEnemy>(x, y);
        case kindSlowDriftEnemy: return createObject<SlowDriftEnemy>(x, y);
        case kindSweepEnemy: return createObject<SweepEnemy>(x, y);
        case kindBounceEnemy: return createObject<BounceEnemy>(x, y);
        case kindSwarmEnemy: return createObject<SwarmEnemy>(x, y);
        case kindSquadEnemy: return createObject<SquadEnemy>(x, y);
        case kindZigzagEnemy: return createObject<ZigzagEnemy>(x, y);
        default: return nullptr;
    }
}

}  // namespace qv
