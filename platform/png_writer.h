#pragma once
#include <cstdint>
#include <string>

namespace qv {

// Writes an RGB565 picture as a PNG file (8-bit RGB). pitch is the bytes from one row to the next.
// Returns false when the file cannot be written.
bool writePng(const std::string& path, const uint16_t* pixels, int width, int height, int pitch);

}  // namespace qv
