#pragma once
#include <cstdint>

namespace qv {

// Shows the level's intro card with the gong, waits for Enter or Escape, builds the level's
// formation and sets enemiesLeft and levelTimeLimit. level is 1 to levelCount.
void setUpLevel(uint32_t level);

}  // namespace qv
