#pragma once
#include <cstdint>

#include "game/game_object.h"

namespace qv {

// Creates the enemy of kind 4 to 11 at (x, y) and lists it (createObject). nullptr for any other
// kind, or when no memory can be had for it.
GameObject* newEnemy(uint32_t kind, int32_t x, int32_t y);

}  // namespace qv
