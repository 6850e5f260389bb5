// Any bytes as "hiscr.dat": reading always yields a score, and leaves the file as the stored form
// says: a record that validates (or an empty one) untouched, anything else reset to score 1. A
// score saved then reads back unchanged, and reading it again never touches the file.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "app/high_score.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A folder of the fuzzer's own, in memory where the system offers it (a save flushes to disk),
// removed when the fuzzer ends.
class ScratchFolder {
public:
    ScratchFolder() {
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "quorvalen-score-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
        fd_ = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (std::string reason; !qv::Folder::open(path_, folder_, reason)) std::abort();
    }
    ~ScratchFolder() {
        close(fd_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    int fd() const { return fd_; }
    const qv::Folder& folder() const { return folder_; }
    // Removes whatever a run left in the folder.
    void empty() const {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ignored))
            std::filesystem::remove_all(entry.path(), ignored);
    }

private:
    std::string path_;
    int fd_ = -1;
    qv::Folder folder_;
};

Bytes contents(int folder) {
    Bytes bytes;
    const int fd = openat(folder, qv::highScoreFileName, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    unsigned char buffer[256];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    close(fd);
    return bytes;
}

void place(int folder, std::span<const uint8_t> bytes) {
    const int fd = openat(folder, qv::highScoreFileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || (!bytes.empty() && write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())))
        __builtin_trap();
    close(fd);
}

// Reads the file and checks that it was left alone and holds score.
void expectKept(const ScratchFolder& scratch, uint32_t score) {
    const Bytes before = contents(scratch.fd());
    qv::HighScoreRead read;
    std::string reason;
    if (!qv::readHighScoreFile(scratch.folder(), read, reason)) __builtin_trap();
    if (read.outcome != qv::HighScoreOutcome::kept || read.score != score) __builtin_trap();
    if (contents(scratch.fd()) != before) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchFolder scratch;
    static const Bytes scoreOne = [] {
        if (std::string reason; !qv::writeHighScoreFile(scratch.folder(), 1, reason)) __builtin_trap();
        return contents(scratch.fd());
    }();
    const int folder = scratch.fd();
    place(folder, {data, size});

    qv::HighScoreRead read;
    std::string reason;
    if (!qv::readHighScoreFile(scratch.folder(), read, reason)) __builtin_trap();
    switch (read.outcome) {
        case qv::HighScoreOutcome::kept:
            if (contents(folder) != Bytes(data, data + size)) __builtin_trap();
            break;
        case qv::HighScoreOutcome::reset:
            if (read.score != 1 || contents(folder) != scoreOne) __builtin_trap();
            break;
        default: __builtin_trap();  // the file was there and readable
    }
    expectKept(scratch, read.score);

    // A score from the input, so the fuzzer reaches every awkward byte of the stored form. One
    // save a run: each costs a dozen system calls, which is what bounds this target's speed.
    if (size >= sizeof(uint32_t)) {
        uint32_t score = 0;
        std::memcpy(&score, data, sizeof score);
        if (!qv::writeHighScoreFile(scratch.folder(), score, reason)) __builtin_trap();
        expectKept(scratch, score);
    }
    scratch.empty();
    return 0;
}
