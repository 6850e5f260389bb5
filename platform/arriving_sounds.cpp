#include "platform/arriving_sounds.h"

namespace qv {

// An installed game's files lie ready in its folder. The web room has its own.
bool soundStillArriving(Segment /*segment*/) { return false; }

}  // namespace qv
