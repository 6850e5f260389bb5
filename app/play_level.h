#pragma once
#include <cstdint>

#include "app/screen_layout.h"

namespace qv {

// The time bar's width after elapsed ms of a level with the given limit: the full width times
// the remaining fraction, truncated; 0 or less means no bar.
int32_t timeBarWidth(uint32_t elapsed, double timeLimit);

// Plays one attempt at the set-up level until the formation is cleared (level + 1), the player
// is hit or the time runs out (lives - 1), or Escape is pressed (lives = 0).
void playLevel();

}  // namespace qv
