#include "platform/error_stream.h"

namespace qv {

// The page shows the player every line the game writes on standard error.
bool errorStreamIsWatched() { return true; }

// The page says it in its own words; a browser's alert would stop the page.
bool systemHasErrorBox() { return false; }
void showSystemErrorBox(const std::string&) {}

}  // namespace qv
