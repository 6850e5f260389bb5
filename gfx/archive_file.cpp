#include "gfx/archive_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/failure.h"
#include "platform/regular_file.h"

namespace qv {

bool archiveOpen(const std::string& name, ArchiveHandle& handle, std::string& reason) {
    handle = {};
    RegularFile opened;
    if (!openRegularFile(AT_FDCWD, name, opened, reason)) return false;
    std::FILE* file = fdopen(opened.fd, "rb");
    if (file == nullptr) {
        const int error = errno;
        ::close(opened.fd);
        return fail(reason, std::strerror(error));
    }
    handle = {file, opened.size};
    return true;
}

ArchiveHandle archiveOpen(const std::string& name) {
    ArchiveHandle handle;
    std::string unasked;
    (void)archiveOpen(name, handle, unasked);
    return handle;
}

size_t archiveRead(ArchiveHandle handle, std::span<unsigned char> buffer) {
    if (handle.file == nullptr) return 0;
    return std::fread(buffer.data(), 1, buffer.size(), handle.file);
}

void archiveClose(ArchiveHandle handle) {
    if (handle.file != nullptr) std::fclose(handle.file);
}

void archiveSeekTo(ArchiveHandle handle, uint64_t position) {
    if (handle.file != nullptr) fseeko(handle.file, static_cast<off_t>(position), SEEK_SET);
}

void archiveSkip(ArchiveHandle handle, uint64_t distance) {
    if (handle.file != nullptr) fseeko(handle.file, static_cast<off_t>(distance), SEEK_CUR);
}

uint64_t archiveTell(ArchiveHandle handle) {
    if (handle.file == nullptr) return 0;
    return static_cast<uint64_t>(ftello(handle.file));
}

uint64_t archiveLength(ArchiveHandle handle) { return handle.length; }

}  // namespace qv
