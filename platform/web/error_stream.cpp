#include "platform/error_stream.h"

namespace qv {

// The page shows the player every line the game writes on standard error.
bool errorStreamIsWatched() { return true; }

}  // namespace qv
