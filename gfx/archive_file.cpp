#include "gfx/archive_file.h"

namespace qv {

ArchiveHandle archiveOpen(const std::string& name) { return {std::fopen(name.c_str(), "rb")}; }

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

uint64_t archiveLength(ArchiveHandle handle) {
    if (handle.file == nullptr) return 0;
    const off_t here = ftello(handle.file);
    fseeko(handle.file, 0, SEEK_END);
    const off_t end = ftello(handle.file);
    fseeko(handle.file, here, SEEK_SET);
    return end < 0 ? 0 : static_cast<uint64_t>(end);
}

}  // namespace qv
