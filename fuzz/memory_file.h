#pragma once
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace qv::fuzz {

// A file that lives in memory only, reachable by a path for readers that open by name: nothing is
// left on disk, not even when the fuzzer stops on a crash.
class MemoryFile {
public:
    MemoryFile() : fd_(memfd_create("quorvalen-fuzz", MFD_CLOEXEC)), path_("/proc/self/fd/" + std::to_string(fd_)) {}
    ~MemoryFile() { close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Makes the file hold exactly these bytes; false if it cannot.
    bool hold(std::span<const uint8_t> bytes) const {
        if (ftruncate(fd_, 0) != 0) return false;
        return bytes.empty() || pwrite(fd_, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
    }
    const std::string& path() const { return path_; }

private:
    int fd_;
    std::string path_;
};

}  // namespace qv::fuzz
