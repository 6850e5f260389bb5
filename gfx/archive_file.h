#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace qv {

// Thin read-only file access for the image archive. A failed open gives an invalid handle on
// which every other operation does nothing and reads deliver 0 bytes.
struct ArchiveHandle {
    std::FILE* file = nullptr;
    uint64_t length = 0;  // of the whole file, taken when it was opened
};

// Opens the archive only when it is a regular file, never blocking on a pipe or a device. When it
// cannot, handle stays invalid and reason says why, e.g. "is a directory, not a regular file".
[[nodiscard]] bool archiveOpen(const std::string& name, ArchiveHandle& handle, std::string& reason);
// The same where nobody asks why: the handle is invalid when the file cannot be opened.
[[nodiscard]] ArchiveHandle archiveOpen(const std::string& name);
// Bytes actually read (0 when the read fails or the file ends).
uint32_t archiveRead(ArchiveHandle handle, void* buffer, uint32_t count);
void archiveClose(ArchiveHandle handle);
void archiveSeekTo(ArchiveHandle handle, uint64_t position);
void archiveSkip(ArchiveHandle handle, uint64_t distance);
uint64_t archiveTell(ArchiveHandle handle);
// Length of the whole file in bytes, or 0 for an invalid handle.
uint64_t archiveLength(ArchiveHandle handle);

}  // namespace qv
