#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/failure.h"
#include "platform/posix/posix_files.h"
#include "platform/save_calls.h"

namespace qv {

struct WritableFile::Handle {
    int descriptor;
};

namespace {

// Flushes the folder's list of names, so that a rename survives a power cut.
void syncFolderOf(int folder, const std::string& path) {
    const std::string name = folderOf(path);
    const int fd = openat(folder, name.empty() ? "." : name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    ::close(fd);
}

// Past the file-size limit a write fails with EFBIG, as on a full disk; by default the signal
// that comes with it would kill the game there and leave its temporary file behind.
void ignoreFileSizeSignal() {
    static const bool ignored = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
    (void)ignored;
}

}  // namespace

void WritableFile::HandleCloser::operator()(Handle* handle) const {
    ::close(handle->descriptor);
    delete handle;
}

WritableFile::Creation WritableFile::create(const Folder& folder, const std::string& name, const std::string& replacing,
                                            std::string& reason) {
    handle_.reset();
    const int at = descriptorOf(folder);
    // Exclusive and not through a link: a stray file, folder or link of that name is never used.
    const int fd = openat(at, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int error = errno;
        reason = std::strerror(error);
        return error == EEXIST ? Creation::nameTaken : Creation::refused;
    }
    handle_.reset(new Handle{fd});
    // The new file keeps the permissions of the one it replaces.
    struct stat old {};
    if (fstatat(at, replacing.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) fchmod(fd, old.st_mode & 07777);
    return Creation::made;
}

bool WritableFile::openExisting(const Folder& folder, const std::string& name, std::string& reason) {
    handle_.reset();
    const int fd =
        openat(descriptorOf(folder), name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail(reason, std::strerror(errno));
    handle_.reset(new Handle{fd});
    struct stat info {};
    const bool looked = fstat(fd, &info) == 0;
    if (looked && S_ISREG(info.st_mode)) return true;
    reason = looked ? notARegularFile(info.st_mode) : std::strerror(errno);
    handle_.reset();
    return false;
}

bool WritableFile::write(std::span<const uint8_t> bytes, std::string& reason) {
    if (!handle_) return fail(reason, std::strerror(EBADF));
    ignoreFileSizeSignal();
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t now = ::write(handle_->descriptor, bytes.data() + done, bytes.size() - done);
        if (now < 0 && errno == EINTR) continue;
        if (now < 0) return fail(reason, std::strerror(errno));
        done += static_cast<size_t>(now);
    }
    return true;
}

bool WritableFile::truncate(uint64_t length, std::string& reason) {
    if (!handle_) return fail(reason, std::strerror(EBADF));
    if (ftruncate(handle_->descriptor, static_cast<off_t>(length)) != 0) return fail(reason, std::strerror(errno));
    return true;
}

bool WritableFile::flushAndClose(std::string& reason) {
    if (!handle_) return fail(reason, std::strerror(EBADF));
    // The handle goes without its closer: the close below is the one whose outcome counts.
    const int fd = handle_->descriptor;
    delete handle_.release();
    const bool synced = fsync(fd) == 0;
    if (!synced) reason = std::strerror(errno);
    if (::close(fd) != 0 && synced) return fail(reason, std::strerror(errno));
    return synced;
}

Replaced renameOver(const Folder& in, const std::string& from, const std::string& to, std::string& reason) {
    const int folder = descriptorOf(in);
    if (renameat(folder, from.c_str(), folder, to.c_str()) == 0) {
        syncFolderOf(folder, to);
        return Replaced::done;
    }
    const int error = errno;
    reason = std::strerror(error);
    // A sticky folder lets nobody but its owner replace a file, though the file may be writable.
    return error == EACCES || error == EPERM || error == EBUSY ? Replaced::folderRefused : Replaced::failed;
}

void removeFile(const Folder& folder, const std::string& name) { unlinkat(descriptorOf(folder), name.c_str(), 0); }

}  // namespace qv
