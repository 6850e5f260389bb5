#pragma once
#include "game/game_object.h"

namespace qv {

// Whether the half-open boxes of the two objects overlap; touching edges do not.
bool overlaps(const GameObject& a, const GameObject& b);
// The frame's collision pass: the shot against enemies, then the player against anything hostile.
void resolveCollisions();

}  // namespace qv
