#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/failure.h"
#include "platform/posix/posix_files.h"
#include "platform/save_calls.h"

namespace qv {

namespace {

constexpr int maximumLinkHops = 40;  // as many as the kernel follows

// The path of the file that name's chain of symbolic links ends on; it need not exist yet.
bool finalTarget(int folder, std::string path, std::string& target, int& error) {
    for (int hop = 0; hop <= maximumLinkHops; ++hop) {
        std::array<char, PATH_MAX> buffer;
        const ssize_t length = readlinkat(folder, path.c_str(), buffer.data(), buffer.size());
        if (length < 0 && (errno == EINVAL || errno == ENOENT)) {  // not a link, or nothing there yet
            target = path;
            return true;
        }
        if (length < 0 || static_cast<size_t>(length) == buffer.size()) {
            error = length < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        const std::string next(buffer.data(), static_cast<size_t>(length));
        path = next.front() == '/' ? next : folderOf(path) + next;
    }
    error = ELOOP;
    return false;
}

}  // namespace

bool saveTarget(const Folder& in, const std::string& name, std::string& target, std::string& reason) {
    const int folder = descriptorOf(in);
    int error = 0;
    if (!finalTarget(folder, name, target, error)) return fail(reason, std::strerror(error));
    struct stat info {};
    if (fstatat(folder, target.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(info.st_mode))
        return fail(reason, notARegularFile(info.st_mode));
    return true;
}

}  // namespace qv
