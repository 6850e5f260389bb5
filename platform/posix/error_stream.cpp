#include "platform/error_stream.h"

#include <unistd.h>

namespace qv {

bool errorStreamIsWatched() { return isatty(STDERR_FILENO) != 0; }

// A box needs a display here: the SDL machine shows one on the game's window.
bool systemHasErrorBox() { return false; }
void showSystemErrorBox(const std::string&) {}

}  // namespace qv
