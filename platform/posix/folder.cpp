/*
 * Holds an open directory as a descriptor, so that files can be looked up relative to it instead
 * of by a full path. A Folder that was never opened stands for the current directory. The
 * descriptor has one owner at a time: moving hands it on, and destruction or assignment closes it.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/failure.h"
#include "platform/posix/posix_files.h"
#include "platform/save_calls.h"

namespace qv {

namespace {

// Meant for modes already known not to be regular; whatever matches no test, a symbolic link
// included, is "a special file".
const char* kindOf(unsigned mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

}  // namespace

Folder::Folder() = default;

Folder::~Folder() {
    if (handle_) ::close(handle_->descriptor);
}

Folder::Folder(Folder&&) noexcept = default;

Folder& Folder::operator=(Folder&& other) noexcept {
    if (this != &other) {
        // Handle is a plain struct that does not close its descriptor, so it is closed here before
        // the pointer is replaced.
        if (handle_) ::close(handle_->descriptor);
        handle_ = std::move(other.handle_);
    }
    return *this;
}

bool Folder::open(const std::string& path, Folder& folder, std::string& reason) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return fail(reason, std::strerror(errno));
    // Reached only after the open succeeded: a failure leaves folder as it was, a success closes
    // what it held.
    folder = Folder();
    folder.handle_ = std::make_unique<Handle>(Handle{descriptor});
    return true;
}

int descriptorOf(const Folder& folder) { return folder.handle() != nullptr ? folder.handle()->descriptor : AT_FDCWD; }

std::string folderOf(const std::string& path) {
    // "saves/a.dat" gives "saves/", and "/a.dat" gives "/".
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string notARegularFile(unsigned mode) { return std::string("is ") + kindOf(mode) + ", not a regular file"; }

bool nameIsFree(const Folder& folder, const std::string& name) {
    struct stat info {};
    // Links are not followed, so a dangling link still occupies its name. Errors other than ENOENT
    // count as not free.
    return fstatat(descriptorOf(folder), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

const std::string_view folderSeparators = "/";

}  // namespace qv
