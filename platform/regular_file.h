#pragma once
#include <fcntl.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace qv {

// Why a name could not be opened as a regular file.
enum class OpenFailure {
    none,
    absent,        // nothing at all has that name
    danglingLink,  // a symbolic link whose target does not exist
    other,         // something else is there (a pipe, device, folder) or the system refused
};

// A file opened for reading, or why not.
struct RegularFile {
    int fd = -1;
    uint64_t size = 0;
    OpenFailure failure = OpenFailure::none;
    // What is wrong, as the end of a line: "is a named pipe, not a regular file", "is a directory",
    // "is a dangling symbolic link", or the system's words ("Permission denied").
    std::string fault;

    bool opened() const { return fd >= 0; }
};

// Opens name (relative to the folder descriptor, AT_FDCWD for the current one) for reading, but
// only when it is a regular file, through any symbolic links. Never blocks: a pipe, a device or a
// folder is refused without a read. The caller closes fd.
RegularFile openRegularFile(const std::string& name, int folder = AT_FDCWD);

// Reads until count bytes have arrived or the file ends; returns how many arrived. error is 0, or
// the errno of a read that failed.
size_t readUpTo(int fd, void* buffer, size_t count, int& error);

// "a named pipe", "a directory", "a character device", ... for a stat mode.
std::string fileKindName(unsigned mode);

}  // namespace qv
