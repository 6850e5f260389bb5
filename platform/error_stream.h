#pragma once
#include <string>

namespace qv {

// Whether a person can be expected to read what the game writes on standard error. POSIX: a
// terminal; a game started from a desktop menu has its errors written where nobody looks. Windows:
// standard error leads anywhere at all (a console, a file, a pipe); a program started from the
// Start menu or Explorer has none.
bool errorStreamIsWatched();
// Whether the system shows a message box of its own, with no window of the game's (Windows).
bool systemHasErrorBox();
// Shows the line in that box and returns once the player has closed it; nothing where there is none.
void showSystemErrorBox(const std::string& line);

}  // namespace qv
