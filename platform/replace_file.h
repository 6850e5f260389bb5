#pragma once
#include <fcntl.h>

#include <cstdint>
#include <span>
#include <string>

namespace qv {

// Gives the file name (relative to the folder descriptor, AT_FDCWD for the current one) exactly
// these bytes, so that a crash or a full disk leaves the old contents or the new, never a mix.
// The bytes go to a temporary file of a unique name beside the real file, created exclusively
// and never through a link, flushed, then renamed over it. Symbolic links are followed to the
// file they name, so a link stays a link and its target changes. Where the folder refuses new
// files but the file itself is writable, the file is rewritten in place. On failure reason says
// why the bytes could not be stored.
[[nodiscard]] bool replaceFile(int folder, const std::string& name, std::span<const uint8_t> bytes, std::string& reason);

}  // namespace qv
