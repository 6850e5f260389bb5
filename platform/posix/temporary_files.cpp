#include "platform/posix/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <string_view>

namespace qv {

namespace {

constexpr std::string_view marker = ".tmp.";

// Splits path into its folder ("." for a bare name) and its last name.
void splitPath(const std::string& path, std::string& folder, std::string& name) {
    const size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads a whole run of decimal digits, and nothing else, as a number.
bool parseNumber(std::string_view text, unsigned long long& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The process id in "<base>.tmp.<pid>.<serial>", when entry is such a name.
bool temporaryOwner(std::string_view entry, std::string_view base, pid_t& process) {
    if (entry.size() <= base.size() + marker.size() || entry.substr(0, base.size()) != base ||
        entry.substr(base.size(), marker.size()) != marker)
        return false;
    const std::string_view numbers = entry.substr(base.size() + marker.size());
    const size_t dot = numbers.find('.');
    unsigned long long pid = 0;
    unsigned long long serial = 0;
    if (dot == std::string_view::npos || !parseNumber(numbers.substr(0, dot), pid) ||
        !parseNumber(numbers.substr(dot + 1), serial) || pid == 0 || pid > static_cast<unsigned long long>(INT32_MAX))
        return false;
    process = static_cast<pid_t>(pid);
    return true;
}

bool processIsGone(pid_t process) { return process != getpid() && kill(process, 0) != 0 && errno == ESRCH; }

bool isOwnRegularFile(int folder, const char* name) {
    struct stat info {};
    return fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid();
}

}  // namespace

std::string temporaryNameFor(const std::string& target, unsigned long long serial) {
    return target + std::string(marker) + std::to_string(getpid()) + "." + std::to_string(serial);
}

void removeStaleTemporaries(int folder, const std::string& target) {
    std::string folderPath;
    std::string base;
    splitPath(target, folderPath, base);
    const int fd = openat(folder, folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    DIR* entries = fdopendir(fd);
    if (entries == nullptr) {
        ::close(fd);
        return;
    }
    while (const dirent* entry = readdir(entries)) {
        pid_t process = 0;
        if (temporaryOwner(entry->d_name, base, process) && processIsGone(process) && isOwnRegularFile(fd, entry->d_name))
            unlinkat(fd, entry->d_name, 0);
    }
    closedir(entries);
}

}  // namespace qv
