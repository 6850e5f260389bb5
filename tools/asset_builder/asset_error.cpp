#include "tools/asset_builder/asset_error.h"

#include <fstream>
#include <sstream>

namespace qv {

std::string readTextFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw AssetError(path, 0, "cannot open");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace qv
