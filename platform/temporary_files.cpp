/*
 * Creates the temporary file that a save writes into, and removes those that ended processes left
 * beside the same target. Creation tries one name from temporaryName after another until one is
 * free. Removal reads the process id back out of each name with temporaryOwner, so both rely on
 * the same name pattern.
 */
#include "platform/temporary_files.h"

#include <atomic>
#include <cstdint>

#include "platform/temporary_names.h"

namespace qv {

namespace {

constexpr int temporaryNameAttempts = 100;

}  // namespace

bool createTemporary(const Folder& folder, const std::string& target, WritableFile& file, std::string& name,
                     std::string& reason) {
    // Shared by every call in this process and atomic, so two saves running at once never draw the
    // same number.
    static std::atomic<uint64_t> serial{0};
    for (int attempt = 0; attempt < temporaryNameAttempts; ++attempt) {
        name = temporaryName(target, thisProcess(), serial++);
        switch (file.create(folder, name, target, reason)) {
            case WritableFile::Creation::made: return true;
            case WritableFile::Creation::nameTaken: break;
            case WritableFile::Creation::refused: return false;
        }
    }
    return false;  // reason says the name was taken
}

void removeStaleTemporaries(const Folder& folder, const std::string& target) {
    const size_t separator = target.find_last_of(folderSeparators);
    // For "saves/a.dat", path is "saves/" and base is "a.dat"; without a separator, path is empty
    // and base is the whole target.
    const std::string path = separator == std::string::npos ? std::string() : target.substr(0, separator + 1);
    const std::string base = target.substr(path.size());
    const auto leftByGoneProcess = [&](const std::string& entry) {
        unsigned long long process = 0;
        return temporaryOwner(entry, base, process) && process != thisProcess() && processIsGone(process);
    };
    for (const std::string& entry : ownPlainFiles(folder, path, leftByGoneProcess)) removeFile(folder, path + entry);
}

}  // namespace qv
