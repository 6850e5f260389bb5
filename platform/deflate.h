#pragma once
#include <vector>

namespace qv {

// Compresses bytes into a zlib stream (RFC 1950) of deflate blocks (RFC 1951), as a PNG's image data
// is stored: repeats found within the last 32 KB, each block coded with Huffman codes of its own.
// Built into the tools compiled for the web too, where no zlib is at hand.
std::vector<unsigned char> zlibCompress(const std::vector<unsigned char>& raw);

}  // namespace qv
