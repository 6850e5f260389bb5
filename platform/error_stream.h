#pragma once

namespace qv {

// Whether a person can be expected to read what the game writes on standard error: a terminal.
// A game started from a desktop menu has its errors written where nobody looks.
bool errorStreamIsWatched();

}  // namespace qv
