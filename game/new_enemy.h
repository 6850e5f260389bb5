#pragma once
#include <cstdint>

#include "game/game_object.h"

namespace qv {

// Creates the enemy of that kind at (x, y) and lists it (createObject). nullptr for a kind that is
// no enemy, or when no memory can be had for it.
GameObject* newEnemy(ObjectKind kind, int32_t x, int32_t y);

}  // namespace qv
