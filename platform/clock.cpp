/*
 * Forwards the game's clock reading and sleeping to the installed backend.
 */
#include "platform/clock.h"

#include "platform/backend.h"

namespace qv {

uint32_t getTickCount() { return backend().ticks(); }
void sleepMilliseconds(uint32_t milliseconds) { backend().sleep(milliseconds); }

}  // namespace qv
