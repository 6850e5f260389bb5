#include "platform/surface_copy.h"

#include <cstring>

namespace qv {

void keepCopy(std::unique_ptr<Surface>& copy, const Surface& frame) {
    if (!copy || copy->width() != frame.width() || copy->height() != frame.height())
        copy = Surface::create(frame.width(), frame.height());
    if (!copy) return;
    // Same size and format, so the pitch matches too.
    std::memcpy(copy->pixels(), frame.pixels(), static_cast<size_t>(frame.pitch()) * frame.height());
}

}  // namespace qv
