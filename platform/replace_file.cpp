#include "platform/failure.h"
#include "platform/files.h"
#include "platform/save_calls.h"
#include "platform/temporary_files.h"

namespace qv {

WritableFile::WritableFile() = default;
WritableFile::~WritableFile() = default;
WritableFile::WritableFile(WritableFile&&) noexcept = default;
WritableFile& WritableFile::operator=(WritableFile&&) noexcept = default;

namespace {

// Writes bytes to a new file beside target, flushes it and renames it over target.
Replaced replaceWhole(const Folder& folder, const std::string& target, std::span<const uint8_t> bytes,
                      std::string& reason) {
    WritableFile file;
    std::string temporary;
    if (!createTemporary(folder, target, file, temporary, reason)) return Replaced::folderRefused;
    const bool written = file.write(bytes, reason);
    const bool flushed = file.flushAndClose(reason);
    if (!written || !flushed) {
        removeFile(folder, temporary);
        return Replaced::failed;
    }
    const Replaced replaced = renameOver(folder, temporary, target, reason);
    if (replaced != Replaced::done) removeFile(folder, temporary);
    return replaced;
}

// Rewrites target, an existing regular file, where it stands.
bool rewriteInPlace(const Folder& folder, const std::string& target, std::span<const uint8_t> bytes) {
    WritableFile file;
    std::string ignored;  // the save reports why the file could not be replaced whole
    if (!file.openExisting(folder, target, ignored)) return false;
    const bool written = file.write(bytes, ignored) && file.truncate(bytes.size(), ignored);
    return file.flushAndClose(ignored) && written;
}

}  // namespace

bool replaceFile(const Folder& folder, const std::string& name, std::span<const uint8_t> bytes, std::string& reason) {
    std::string target;
    if (!saveTarget(folder, name, target, reason)) return false;
    removeStaleTemporaries(folder, target);
    std::string fault;
    switch (replaceWhole(folder, target, bytes, fault)) {
        case Replaced::done: return true;
        case Replaced::folderRefused:
            // A folder that refuses new files may still hold a file the player may write.
            if (rewriteInPlace(folder, target, bytes)) return true;
            break;
        case Replaced::failed: break;
    }
    return fail(reason, fault);
}

}  // namespace qv
