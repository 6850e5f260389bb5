#pragma once
#include <cstdint>
#include <cstddef>
#include <cstdio>
#include <span>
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
// Fills as much of buffer as the file holds; returns the bytes actually read (0 when the read
// fails or the file ends).
size_t archiveRead(ArchiveHandle handle, std::span<unsigned char> buffer);
void archiveClose(ArchiveHandle handle);
void archiveSeekTo(ArchiveHandle handle, uint64_t position);
void archiveSkip(ArchiveHandle handle, uint64_t distance);
uint64_t archiveTell(ArchiveHandle handle);
// Length of the whole file in bytes, or 0 for an invalid handle.
uint64_t archiveLength(ArchiveHandle handle);

}  // namespace qv
