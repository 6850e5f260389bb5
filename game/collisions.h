#pragma once
#include "game/game_object.h"

namespace qv {

// Whether the player's shot hits an object of that kind: every enemy, kinds 4 and above.
constexpr bool isTarget(ObjectKind kind) { return kind >= ObjectKind::driftEnemy; }
// Whether touching an object of that kind hurts the player: enemies and their bullets, kinds 3 and above.
constexpr bool isHostile(ObjectKind kind) { return kind >= ObjectKind::enemyBullet; }

// Whether the half-open boxes of the two objects overlap; touching edges do not.
bool overlaps(const GameObject& a, const GameObject& b);
// The frame's collision pass: the shot against targets, then the player against anything hostile.
void resolveCollisions();

}  // namespace qv
