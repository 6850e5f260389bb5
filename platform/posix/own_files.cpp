/*
 * Lists the names in a directory that the caller wants and that are regular files owned by the
 * effective user.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/posix_files.h"
#include "platform/save_calls.h"

namespace qv {

namespace {

bool isOwnRegularFile(int folder, const char* name) {
    struct stat info {};
    return fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid();
}

}  // namespace

std::vector<std::string> ownPlainFiles(const Folder& folder, const std::string& path,
                                       const std::function<bool(const std::string&)>& wanted) {
    // An empty path means the folder itself.
    const int fd = openat(descriptorOf(folder), path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return {};
    DIR* entries = fdopendir(fd);
    if (entries == nullptr) {
        ::close(fd);
        return {};
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(entries)) {
        // The check goes through the listed directory's own descriptor, so it looks in the same
        // directory even if its path is renamed meanwhile.
        if (wanted(entry->d_name) && isOwnRegularFile(fd, entry->d_name)) names.emplace_back(entry->d_name);
    }
    // Closes fd too, which the stream took over at fdopendir.
    closedir(entries);
    return names;
}

}  // namespace qv
