#include "platform/error_stream.h"

#include <unistd.h>

namespace qv {

bool errorStreamIsWatched() { return isatty(STDERR_FILENO) != 0; }

}  // namespace qv
