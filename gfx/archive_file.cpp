/*
 * Forwards the archive calls to the ReadableFile behind the handle, dropping the failure reason
 * where the caller takes only a handle or a byte count.
 */
#include "gfx/archive_file.h"

namespace qv {

bool archiveOpen(const std::string& name, ArchiveHandle& handle, std::string& reason) {
    return handle.open(Folder(), name, reason);
}

ArchiveHandle archiveOpen(const std::string& name) {
    ArchiveHandle handle;
    std::string unasked;
    (void)archiveOpen(name, handle, unasked);
    return handle;
}

size_t archiveRead(ArchiveHandle& handle, std::span<unsigned char> buffer) {
    size_t got = 0;
    std::string unasked;
    // A failed read counts as 0 bytes even if got was already set.
    return handle.read(buffer, got, unasked) ? got : 0;
}

void archiveClose(ArchiveHandle& handle) { handle.close(); }

void archiveSeekTo(ArchiveHandle& handle, uint64_t position) { handle.seek(position); }

// Counted from the current position: at 28, a distance of 200 seeks to 228.
void archiveSkip(ArchiveHandle& handle, uint64_t distance) { handle.seek(handle.position() + distance); }

uint64_t archiveTell(const ArchiveHandle& handle) { return handle.position(); }

uint64_t archiveLength(const ArchiveHandle& handle) { return handle.isOpen() ? handle.size() : 0; }

}  // namespace qv
