/*
 * Opens regular files for buffered reading and sorts failed opens into kinds that the caller can
 * tell apart. A name is checked before it is opened and the opened descriptor is checked again,
 * and only then does a stream take it over. Reading, seeking and asking for the position share
 * that stream's place in the file, and each copes with there being no open file.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/failure.h"
#include "platform/posix/posix_files.h"

namespace qv {

// Read through the C library's buffer: the archive's index is read four bytes at a time.
struct ReadableFile::Handle {
    std::FILE* stream;
};

namespace {

[[nodiscard]] bool cannotOpen(int folder, const std::string& name, int error, OpenFailure& failure,
                              std::string& reason) {
    struct stat link {};
    // ENOENT also comes from a link whose target is missing. A second look that does not follow
    // links tells that case from a name that is not there at all.
    if (error == ENOENT && fstatat(folder, name.c_str(), &link, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(link.st_mode)) {
        failure = OpenFailure::danglingLink;
        return fail(reason, "is a dangling symbolic link");
    }
    failure = error == ENOENT ? OpenFailure::absent : OpenFailure::other;
    return fail(reason, std::strerror(error));
}

[[nodiscard]] bool notRegular(unsigned mode, OpenFailure& failure, std::string& reason) {
    failure = OpenFailure::other;
    return fail(reason, notARegularFile(mode));
}

}  // namespace

void ReadableFile::HandleCloser::operator()(Handle* handle) const {
    // Closing the stream closes the descriptor beneath it as well.
    std::fclose(handle->stream);
    delete handle;
}

bool ReadableFile::open(const Folder& folder, const std::string& name, std::string& reason) {
    close();
    // Reset before any check, so a failed open does not keep the failure or size of the file
    // before.
    failure_ = OpenFailure::none;
    size_ = 0;
    const int at = descriptorOf(folder);
    // Look before opening: opening a device can itself do something (a tape rewinds, a line rises).
    struct stat info {};
    // Links are followed here, so a link to a regular file is accepted.
    if (fstatat(at, name.c_str(), &info, 0) != 0) return cannotOpen(at, name, errno, failure_, reason);
    if (!S_ISREG(info.st_mode)) return notRegular(info.st_mode, failure_, reason);
    // Should a named pipe have taken the name by now, O_NONBLOCK keeps the open from waiting for a
    // writer; O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = openat(at, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return cannotOpen(at, name, errno, failure_, reason);
    // Something else may have taken the name between the look and the open.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return notRegular(info.st_mode, failure_, reason);
    }
    std::FILE* stream = fdopen(fd, "rb");
    if (stream == nullptr) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        failure_ = OpenFailure::other;
        return fail(reason, std::strerror(error));
    }
    handle_.reset(new Handle{stream});
    size_ = static_cast<uint64_t>(info.st_size);
    return true;
}

bool ReadableFile::read(std::span<uint8_t> buffer, size_t& got, std::string& reason) {
    got = 0;
    if (!handle_) return fail(reason, std::strerror(EBADF));
    got = std::fread(buffer.data(), 1, buffer.size(), handle_->stream);
    // A short count at the end of the file is a success, so callers must look at got; only a
    // stream error fails, and got then still tells how many bytes arrived.
    if (got < buffer.size() && std::ferror(handle_->stream)) {
        const int error = errno;
        // Without this the old error would make a later short read at the end of the file look
        // like a failure.
        std::clearerr(handle_->stream);
        return fail(reason, std::strerror(error));
    }
    return true;
}

bool ReadableFile::seek(uint64_t position) {
    // Seeking beyond the end succeeds as well; the next read then gets 0 bytes.
    return handle_ && fseeko(handle_->stream, static_cast<off_t>(position), SEEK_SET) == 0;
}

uint64_t ReadableFile::position() const {
    if (!handle_) return 0;
    const off_t at = ftello(handle_->stream);
    return at < 0 ? 0 : static_cast<uint64_t>(at);
}

}  // namespace qv
