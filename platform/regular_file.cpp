/*
 * Opens a name for reading only if it leads to a regular file, and reads from such a descriptor.
 * The type is checked twice, by name before the open and on the descriptor after it, and the size
 * is taken from the second check. Each refusal sets both a failure kind and a reason text.
 */
#include "platform/regular_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/failure.h"

namespace qv {

namespace {

const char* kindOf(unsigned mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

[[nodiscard]] bool notRegular(unsigned mode, RegularFile& file, std::string& reason) {
    file.failure = OpenFailure::other;
    return fail(reason, notARegularFile(mode));
}

// The error comes in as a value because the fstatat here may overwrite errno. ENOENT alone can't
// tell a missing name from a link to nothing, so the name is looked at again without following
// links.
[[nodiscard]] bool cannotOpen(int folder, const std::string& name, int error, RegularFile& file, std::string& reason) {
    struct stat link {};
    if (error == ENOENT && fstatat(folder, name.c_str(), &link, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(link.st_mode)) {
        file.failure = OpenFailure::danglingLink;
        return fail(reason, "is a dangling symbolic link");
    }
    file.failure = error == ENOENT ? OpenFailure::absent : OpenFailure::other;
    return fail(reason, std::strerror(error));
}

}  // namespace

bool openRegularFile(int folder, const std::string& name, RegularFile& file, std::string& reason) {
    // Clears what an earlier call left, without closing a descriptor still held there.
    file = {};
    // Look before opening: opening a device can itself do something (a tape rewinds, a line rises).
    struct stat info {};
    if (fstatat(folder, name.c_str(), &info, 0) != 0) return cannotOpen(folder, name, errno, file, reason);
    if (!S_ISREG(info.st_mode)) return notRegular(info.st_mode, file, reason);
    // Should a pipe have taken the name since the look, O_NONBLOCK keeps the open from waiting for
    // a writer.
    const int fd = openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return cannotOpen(folder, name, errno, file, reason);
    // Something else may have taken the name between the look and the open.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return notRegular(info.st_mode, file, reason);
    }
    file.fd = fd;
    file.size = static_cast<uint64_t>(info.st_size);
    return true;
}

// A single read may return fewer bytes than asked, hence the loop. A file that ends early is still
// a success, with got below the buffer's size, so callers must compare the two.
bool readUpTo(int fd, std::span<uint8_t> buffer, size_t& got, std::string& reason) {
    got = 0;
    while (got < buffer.size()) {
        const ssize_t now = ::read(fd, buffer.data() + got, buffer.size() - got);
        if (now < 0 && errno == EINTR) continue;
        if (now < 0) return fail(reason, std::strerror(errno));
        if (now == 0) break;
        got += static_cast<size_t>(now);
    }
    return true;
}

std::string notARegularFile(unsigned mode) { return std::string("is ") + kindOf(mode) + ", not a regular file"; }

}  // namespace qv
