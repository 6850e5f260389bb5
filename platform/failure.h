#pragma once
#include <string>
#include <utility>

namespace qv {

// How the game's functions report failure, everywhere: a function that can fail returns bool,
// is [[nodiscard]], and takes as its last parameter std::string& reason, which it sets when it
// returns false to one short phrase saying what is wrong ("is a named pipe, not a regular
// file"), without the "quorvalen: " prefix the game puts before the line it prints. On success
// reason is left alone.

// Sets reason and returns false, so a failure reads `return fail(reason, "...");`.
[[nodiscard]] inline bool fail(std::string& reason, std::string text) {
    reason = std::move(text);
    return false;
}

}  // namespace qv
