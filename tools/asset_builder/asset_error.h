#pragma once
#include <stdexcept>
#include <string>

namespace qv {

// A source file the builder cannot use; the message names the file and, where known, the line.
class AssetError : public std::runtime_error {
public:
    AssetError(const std::string& file, int line, const std::string& message);
};

// The lines of a text source file; throws AssetError when it cannot be read.
std::string readTextFile(const std::string& path);

}  // namespace qv
