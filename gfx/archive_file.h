#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/files.h"

namespace qv {

// Thin read-only file access for the image archive, a regular file in the current folder. A
// failed open leaves the handle closed, on which every other operation does nothing and reads
// deliver 0 bytes.
using ArchiveHandle = ReadableFile;

// Opens the archive only when it is a regular file, never blocking on a pipe or a device. When it
// cannot, handle stays closed and reason says why, e.g. "is a directory, not a regular file".
[[nodiscard]] bool archiveOpen(const std::string& name, ArchiveHandle& handle, std::string& reason);
// The same where nobody asks why: the handle is closed when the file cannot be opened.
[[nodiscard]] ArchiveHandle archiveOpen(const std::string& name);
// Fills as much of buffer as the file holds; returns the bytes actually read (0 when the read
// fails or the file ends).
size_t archiveRead(ArchiveHandle& handle, std::span<unsigned char> buffer);
void archiveClose(ArchiveHandle& handle);
void archiveSeekTo(ArchiveHandle& handle, uint64_t position);
void archiveSkip(ArchiveHandle& handle, uint64_t distance);
uint64_t archiveTell(const ArchiveHandle& handle);
// Length of the whole file in bytes, taken when it was opened; 0 for a closed handle.
uint64_t archiveLength(const ArchiveHandle& handle);

}  // namespace qv
