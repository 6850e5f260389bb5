#pragma once
#include <fcntl.h>

#include <string>
#include <vector>

namespace qv {

// Gives the file name (relative to the folder descriptor, AT_FDCWD for the current one) exactly
// these bytes, so that a crash or a full disk leaves the old contents or the new, never a mix.
// The bytes go to a temporary file of a unique name beside the real file, created exclusively
// and never through a link, flushed, then renamed over it. Symbolic links are followed to the
// file they name, so a link stays a link and its target changes. Where the folder refuses new
// files but the file itself is writable, the file is rewritten in place. Returns empty, or the
// reason the bytes could not be stored.
std::string replaceFile(int folder, const std::string& name, const std::vector<unsigned char>& bytes);

}  // namespace qv
