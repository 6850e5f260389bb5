#include "platform/regular_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qv {

namespace {

RegularFile notRegular(unsigned mode) {
    return {.failure = OpenFailure::other, .fault = "is " + fileKindName(mode) + ", not a regular file"};
}

RegularFile cannotOpen(const std::string& name, int folder, int error) {
    struct stat link {};
    if (error == ENOENT && fstatat(folder, name.c_str(), &link, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(link.st_mode))
        return {.failure = OpenFailure::danglingLink, .fault = "is a dangling symbolic link"};
    return {.failure = error == ENOENT ? OpenFailure::absent : OpenFailure::other, .fault = std::strerror(error)};
}

}  // namespace

RegularFile openRegularFile(const std::string& name, int folder) {
    // Look before opening: opening a device can itself do something (a tape rewinds, a line rises).
    struct stat info {};
    if (fstatat(folder, name.c_str(), &info, 0) != 0) return cannotOpen(name, folder, errno);
    if (!S_ISREG(info.st_mode)) return notRegular(info.st_mode);
    const int fd = openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return cannotOpen(name, folder, errno);
    // Something else may have taken the name between the look and the open.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return notRegular(info.st_mode);
    }
    RegularFile opened;
    opened.fd = fd;
    opened.size = static_cast<uint64_t>(info.st_size);
    return opened;
}

size_t readUpTo(int fd, void* buffer, size_t count, int& error) {
    error = 0;
    size_t got = 0;
    while (got < count) {
        const ssize_t now = ::read(fd, static_cast<char*>(buffer) + got, count - got);
        if (now < 0 && errno == EINTR) continue;
        if (now < 0) error = errno;
        if (now <= 0) break;
        got += static_cast<size_t>(now);
    }
    return got;
}

std::string fileKindName(unsigned mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

}  // namespace qv
