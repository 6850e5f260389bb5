#pragma once
#include <memory>

#include "platform/surface.h"

namespace qv {

// Makes copy hold the pixels of frame, creating it anew where missing or of another size.
void keepCopy(std::unique_ptr<Surface>& copy, const Surface& frame);

}  // namespace qv
