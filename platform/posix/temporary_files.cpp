/*
 * Builds temporary file names from this process's id, and sweeps out those that dead processes
 * left beside a save target. The sweep walks the target's folder and unlinks an entry only when
 * its name, then its process, then the file itself pass a check. It reports nothing: a folder that
 * can't be opened just ends it.
 */
#include "platform/posix/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string_view>

#include "platform/temporary_names.h"

namespace qv {

namespace {

// Splits path into its folder ("." for a bare name) and its last name.
void splitPath(const std::string& path, std::string& folder, std::string& name) {
    // The folder keeps its slash, so "/a" gives "/" and not an empty name.
    const size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// The process id in "<base>.tmp.<pid>.<serial>", when entry is such a name and the id one.
bool temporaryProcess(std::string_view entry, std::string_view base, pid_t& process) {
    unsigned long long id = 0;
    // A larger id could turn negative in the cast, and kill would then ask about a process group.
    if (!temporaryOwner(entry, base, id) || id > static_cast<unsigned long long>(INT32_MAX)) return false;
    process = static_cast<pid_t>(id);
    return true;
}

// Signal 0 delivers nothing and only tests the id. EPERM means that a process does exist, so ESRCH
// alone counts as gone.
bool processIsGone(pid_t process) { return process != getpid() && kill(process, 0) != 0 && errno == ESRCH; }

bool isOwnRegularFile(int folder, const char* name) {
    struct stat info {};
    return fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid();
}

}  // namespace

std::string temporaryNameFor(const std::string& target, unsigned long long serial) {
    return temporaryName(target, static_cast<unsigned long long>(getpid()), serial);
}

void removeStaleTemporaries(int folder, const std::string& target) {
    std::string folderPath;
    std::string base;
    splitPath(target, folderPath, base);
    const int fd = openat(folder, folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // On success the stream owns fd: the loop may still use it, and closedir closes it.
    DIR* entries = fdopendir(fd);
    if (entries == nullptr) {
        ::close(fd);
        return;
    }
    while (const dirent* entry = readdir(entries)) {
        pid_t process = 0;
        if (temporaryProcess(entry->d_name, base, process) && processIsGone(process) && isOwnRegularFile(fd, entry->d_name))
            unlinkat(fd, entry->d_name, 0);
    }
    closedir(entries);
}

}  // namespace qv
