/*
 * Prints the line first, since the box holds the caller until it is closed.
 */
#include "platform/error_report.h"

#include <cstdio>

#include "platform/error_stream.h"

namespace qv {

void reportError(const std::string& line) {
    std::fprintf(stderr, "quorvalen: %s\n", line.c_str());
    if (!errorStreamIsWatched()) showSystemErrorBox(line);
}

}  // namespace qv
