/*
 * Lists things other than regular files that a path can name, and creates them on request. The
 * table and the switch both go by Special, so a new kind needs an entry in each.
 */
#include "support/special_files.h"

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

namespace qv::test {

const std::vector<SpecialFile>& specialFiles() {
    static const std::vector<SpecialFile> all = {
        {Special::pipe, "named pipe", "is a named pipe, not a regular file"},
        {Special::directory, "directory", "is a directory, not a regular file"},
        {Special::zeroDevice, "link to dev-zero", "is a character device, not a regular file"},
        {Special::randomDevice, "link to dev-urandom", "is a character device, not a regular file"},
        {Special::danglingLink, "dangling link", "is a dangling symbolic link"},
    };
    return all;
}

void makeSpecial(const std::string& path, Special kind) {
    switch (kind) {
        case Special::pipe:
            // mkfifo reports failure by its return value, while the filesystem calls below throw
            // by themselves; both reach the caller as std::runtime_error.
            if (mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("mkfifo " + path);
            return;
        case Special::directory: std::filesystem::create_directory(path); return;
        case Special::zeroDevice: std::filesystem::create_symlink("/dev/zero", path); return;
        case Special::randomDevice: std::filesystem::create_symlink("/dev/urandom", path); return;
        // A symbolic link may be made without its target, and this one dangles until something
        // creates that name.
        case Special::danglingLink: std::filesystem::create_symlink(path + ".missing", path); return;
    }
}

}  // namespace qv::test
