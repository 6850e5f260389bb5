#include "gfx/archive_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/regular_file.h"

namespace qv {

ArchiveHandle archiveOpen(const std::string& name, std::string* fault) {
    RegularFile opened = openRegularFile(name);
    if (!opened.opened()) {
        if (fault != nullptr) *fault = opened.fault;
        return {};
    }
    std::FILE* file = fdopen(opened.fd, "rb");
    if (file == nullptr) {
        if (fault != nullptr) *fault = std::strerror(errno);
        ::close(opened.fd);
        return {};
    }
    return {file, opened.size};
}

uint32_t archiveRead(ArchiveHandle handle, void* buffer, uint32_t count) {
    if (handle.file == nullptr) return 0;
    return static_cast<uint32_t>(std::fread(buffer, 1, count, handle.file));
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
