#include "tools/asset_builder/asset_error.h"

#include <fstream>
#include <sstream>

namespace qv {

namespace {
// Built with a stream: g++ 12 gives a false -Wrestrict warning on chained string additions here.
std::string locatedMessage(const std::string& file, int line, const std::string& message) {
    std::ostringstream text;
    text << file;
    if (line > 0) text << ':' << line;
    text << ": " << message;
    return text.str();
}
}  // namespace

AssetError::AssetError(const std::string& file, int line, const std::string& message)
    : std::runtime_error(locatedMessage(file, line, message)) {}

std::string readTextFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw AssetError(path, 0, "cannot open");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace qv
