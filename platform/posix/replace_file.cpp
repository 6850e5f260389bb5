#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>

#include "platform/failure.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/temporary_files.h"

namespace qv {

namespace {

constexpr int maximumLinkHops = 40;  // as many as the kernel follows
constexpr int temporaryNameAttempts = 100;

// The folder part of a path with its slash, "" for a bare name.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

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

bool writeAll(int fd, std::span<const uint8_t> bytes, int& error) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t now = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (now < 0 && errno == EINTR) continue;
        if (now < 0) {
            error = errno;
            return false;
        }
        done += static_cast<size_t>(now);
    }
    return true;
}

bool flushAndClose(int fd, int& error) {
    const bool synced = fsync(fd) == 0;
    if (!synced) error = errno;
    if (::close(fd) != 0 && synced) {
        error = errno;
        return false;
    }
    return synced;
}

// Flushes the folder's list of names, so that a rename survives a power cut.
void syncFolderOf(int folder, const std::string& path) {
    const std::string name = folderOf(path);
    const int fd = openat(folder, name.empty() ? "." : name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    ::close(fd);
}

// A new file beside target under a name nobody else holds; -1 with error when none can be made.
int createTemporary(int folder, const std::string& target, std::string& name, int& error) {
    static std::atomic<uint64_t> serial{0};
    for (int attempt = 0; attempt < temporaryNameAttempts; ++attempt) {
        name = temporaryNameFor(target, serial++);
        // Exclusive and not through a link: a stray file, folder or link of that name is never used.
        const int fd = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) {
            error = errno;
            return fd;
        }
    }
    error = EEXIST;
    return -1;
}

enum class Replaced { done, folderRefused, failed };

Replaced replaceWhole(int folder, const std::string& target, std::span<const uint8_t> bytes, int& error) {
    std::string temporary;
    const int fd = createTemporary(folder, target, temporary, error);
    if (fd < 0) return Replaced::folderRefused;
    // The new file keeps the permissions of the one it replaces.
    struct stat old {};
    if (fstatat(folder, target.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) fchmod(fd, old.st_mode & 07777);
    const bool written = writeAll(fd, bytes, error);
    const bool flushed = flushAndClose(fd, error);
    if (!written || !flushed) {
        unlinkat(folder, temporary.c_str(), 0);
        return Replaced::failed;
    }
    if (renameat(folder, temporary.c_str(), folder, target.c_str()) == 0) {
        syncFolderOf(folder, target);
        return Replaced::done;
    }
    error = errno;
    unlinkat(folder, temporary.c_str(), 0);
    // A sticky folder lets nobody but its owner replace a file, though the file may be writable.
    return error == EACCES || error == EPERM || error == EBUSY ? Replaced::folderRefused : Replaced::failed;
}

// Rewrites an existing regular file where it stands.
bool rewriteInPlace(int folder, const std::string& target, std::span<const uint8_t> bytes) {
    const int fd = openat(folder, target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    int error = 0;
    struct stat info {};
    const bool written = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && writeAll(fd, bytes, error) &&
                         ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
    return flushAndClose(fd, error) && written;
}

// Past the file-size limit a write fails with EFBIG, as on a full disk; by default the signal
// that comes with it would kill the game there and leave its temporary file behind.
void ignoreFileSizeSignal() {
    static const bool ignored = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
    (void)ignored;
}

}  // namespace

bool replaceFile(const Folder& in, const std::string& name, std::span<const uint8_t> bytes, std::string& reason) {
    ignoreFileSizeSignal();
    const int folder = descriptorOf(in);
    std::string target;
    int error = 0;
    if (!finalTarget(folder, name, target, error)) return fail(reason, std::strerror(error));
    struct stat info {};
    if (fstatat(folder, target.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(info.st_mode))
        return fail(reason, notARegularFile(info.st_mode));
    removeStaleTemporaries(folder, target);
    switch (replaceWhole(folder, target, bytes, error)) {
        case Replaced::done: return true;
        case Replaced::folderRefused:
            if (rewriteInPlace(folder, target, bytes)) return true;
            break;
        case Replaced::failed: break;
    }
    return fail(reason, std::strerror(error));
}

}  // namespace qv
