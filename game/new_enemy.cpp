#include "game/new_enemy.h"

#include "game/enemies.h"
#include "game/roaming_enemies.h"

namespace qv {

GameObject* newEnemy(uint32_t kind, int32_t x, int32_t y) {
    switch (kind) {
        case kindDriftEnemy: return new DriftEnemy(x, y);
        case kindDescendEnemy: return new DescendEnemy(x, y);
        case kindSlowDriftEnemy: return new SlowDriftEnemy(x, y);
        case kindSweepEnemy: return new SweepEnemy(x, y);
        case kindBounceEnemy: return new BounceEnemy(x, y);
        case kindSwarmEnemy: return new SwarmEnemy(x, y);
        case kindSquadEnemy: return new SquadEnemy(x, y);
        case kindZigzagEnemy: return new ZigzagEnemy(x, y);
        default: return nullptr;
    }
}

}  // namespace qv
