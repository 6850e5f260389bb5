#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// The game's theme file (theme.sgt) played from the text of its score: what the asset builder
// writes, and what the web page makes on the device (tools/theme_maker.cpp), the same bytes. Throws
// AssetError naming scoreName on a faulty score.
std::vector<uint8_t> themeFileBytes(const std::string& scoreText, const std::string& scoreName);

}  // namespace qv
