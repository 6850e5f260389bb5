#pragma once
#include <fcntl.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace qv {

// Why a name could not be opened as a regular file.
enum class OpenFailure {
    none,
    absent,        // nothing at all has that name
    danglingLink,  // a symbolic link whose target does not exist
    other,         // something else is there (a pipe, device, folder) or the system refused
};

// A file opened for reading; after a failed open, what stood in the way.
struct RegularFile {
    int fd = -1;
    uint64_t size = 0;
    OpenFailure failure = OpenFailure::none;
};

// Opens name (relative to the folder descriptor, AT_FDCWD for the current one) for reading, but
// only when it is a regular file, through any symbolic links. Never blocks: a pipe, a device or a
// folder is refused without a read. The caller closes fd. On failure file.failure tells what
// stood in the way and reason says it as the end of a line: "is a named pipe, not a regular
// file", "is a directory, not a regular file", "is a dangling symbolic link", or the system's
// words ("Permission denied").
[[nodiscard]] bool openRegularFile(int folder, const std::string& name, RegularFile& file, std::string& reason);

// Reads until the buffer is full or the file ends; got is how many bytes arrived. A read that
// fails gives the system's words as reason.
[[nodiscard]] bool readUpTo(int fd, std::span<uint8_t> buffer, size_t& got, std::string& reason);

// What a file of that stat mode is, when a regular file was wanted: "is a named pipe, not a
// regular file", "is a directory, not a regular file", ...
std::string notARegularFile(unsigned mode);

}  // namespace qv
