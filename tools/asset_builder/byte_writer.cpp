/*
 * Replaces a file's content with a byte buffer, unchanged by newline translation, and reports
 * failure as an exception.
 */
#include "tools/asset_builder/byte_writer.h"

#include <fstream>

#include "tools/asset_builder/asset_error.h"

namespace qv {

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so late write errors reach the check below.
    out.close();
    if (!out) throw AssetError(path, 0, "cannot write");
}

}  // namespace qv
