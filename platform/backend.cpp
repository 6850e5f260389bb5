#include "platform/backend.h"

#include <cstdio>
#include <cstdlib>

namespace qv {

namespace {
Backend* installed = nullptr;
}

Backend* installBackend(Backend* backend) {
    Backend* previous = installed;
    installed = backend;
    return previous;
}

Backend& backend() {
    if (installed == nullptr) {
        // A programming error, not a runtime condition: every entry point installs one first.
        std::fputs("quorvalen: no platform backend installed\n", stderr);
        std::abort();
    }
    return *installed;
}

}  // namespace qv
