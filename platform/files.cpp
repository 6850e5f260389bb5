/*
 * Reads a file whole: the size found at opening is checked against the limit before any memory is
 * taken for it.
 */
#include "platform/files.h"

#include "platform/failure.h"

namespace qv {

ReadableFile::ReadableFile() = default;
ReadableFile::~ReadableFile() = default;
ReadableFile::ReadableFile(ReadableFile&&) noexcept = default;
ReadableFile& ReadableFile::operator=(ReadableFile&&) noexcept = default;

bool readWholeFile(const Folder& folder, const std::string& name, uint64_t maxBytes, std::vector<uint8_t>& bytes,
                   std::string& reason) {
    ReadableFile file;
    if (!file.open(folder, name, reason)) return false;
    // A file of exactly maxBytes passes. The shift gives whole MiB: 67108864 becomes 64.
    if (file.size() > maxBytes) return fail(reason, "is larger than " + std::to_string(maxBytes >> 20) + " MiB");
    // Bytes added after the opening are not read.
    bytes.resize(file.size());
    size_t got = 0;
    if (!file.read(bytes, got, reason)) return false;
    bytes.resize(got);  // shorter if it shrank meanwhile
    return true;
}

}  // namespace qv
