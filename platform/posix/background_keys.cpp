#include "platform/background_keys.h"

namespace qv {

// POSIX has no keyboard of its own to ask: the X server's key map is read by the SDL machine.
bool backgroundKeysAvailable() { return false; }
void addBackgroundKeys(KeySnapshot&) {}

}  // namespace qv
