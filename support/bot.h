#pragma once
#include <cstdint>

#include "platform/backend.h"

namespace qv::test {

// A player for the headless world, used as its key source. On every keyboard read it looks at
// gameState and the registry: in play it steers under the enemy it can shoot soonest, fires when
// lined up, and keeps clear of bullets and of enemies that come down to the player's row. It
// holds Enter all the time, which moves every screen and intro card on and does nothing in play;
// it never presses Escape.
void botKeys(uint64_t readIndex, KeySnapshot& keys);

}  // namespace qv::test
