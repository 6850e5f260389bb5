#pragma once

#include "platform/backend.h"

namespace qv {

// Keys read from the operating system itself, which count whichever window has the focus, as the
// game's keyboard always did. Where the system offers no such reading (POSIX: there the SDL machine
// reads the X server's own key map), nothing is added.

// Whether this system reads keys in the background.
bool backgroundKeysAvailable();
// Marks the game's keys that are down now in keys; leaves every other entry as it is.
void addBackgroundKeys(KeySnapshot& keys);

}  // namespace qv
