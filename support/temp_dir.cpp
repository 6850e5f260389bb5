/*
 * Makes a folder under a random name, optionally works in it, and removes it on destruction.
 */
#include "support/temp_dir.h"

#include <filesystem>
#include <random>
#include <stdexcept>

namespace qv::test {

namespace {

std::filesystem::path temporaryFolders() {
    // With an error_code, a failed look at /dev/shm counts as no folder there instead of throwing.
    std::error_code unknown;
    if (std::filesystem::is_directory("/dev/shm", unknown)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

}  // namespace

TempDir::TempDir(bool enter) {
    static std::mt19937_64 names{std::random_device{}()};
    const std::filesystem::path base = temporaryFolders();
    // A name nobody holds: creating a folder that already exists fails, and another name is tried.
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
        const std::filesystem::path candidate = base / ("quorvalen-test-" + std::to_string(names()));
        // path_ is set only by the call that made the folder, so the destructor does not remove
        // one that already existed.
        if (std::filesystem::create_directory(candidate)) path_ = candidate.string();
    }
    if (path_.empty()) throw std::runtime_error("no temporary folder could be made in " + base.string());
    if (enter) {
        previous_ = std::filesystem::current_path().string();
        std::filesystem::current_path(path_);
    }
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Steps out of the folder before removing it, since some systems refuse to delete a working
    // directory. Errors are dropped because a destructor must not throw.
    if (!previous_.empty()) std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace qv::test
