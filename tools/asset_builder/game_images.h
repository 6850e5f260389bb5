#pragma once
#include <string>
#include <vector>

#include "tools/asset_builder/archive_writer.h"

namespace qv {

// Every picture of the game's archive, drawn from the sources under assetsDir (sprites/*.txt,
// font/font5x7.txt). Throws AssetError naming a faulty source.
std::vector<ArchiveImage> buildGameImages(const std::string& assetsDir);

}  // namespace qv
