#pragma once
#include <cstdint>

#include "game/game_object.h"

namespace qv {

// Constructs the enemy of kind 4 to 11 at (x, y) with new; it registers itself, so the registry
// reaches it from then on. nullptr for any other kind.
GameObject* newEnemy(uint32_t kind, int32_t x, int32_t y);

}  // namespace qv
