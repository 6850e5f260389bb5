#pragma once
#include <string>

#include "platform/files.h"

namespace qv {

struct Folder::Handle {
    int descriptor;
};

// The descriptor names are taken relative to: the folder's own, or AT_FDCWD for the current one.
int descriptorOf(const Folder& folder);

// The folder part of a path with its slash, "" for a bare name.
std::string folderOf(const std::string& path);

// What a file of that stat mode is, when a regular file was wanted: "is a named pipe, not a
// regular file", "is a directory, not a regular file", ...
std::string notARegularFile(unsigned mode);

}  // namespace qv
