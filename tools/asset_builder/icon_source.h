#pragma once
#include <string>

#include "tools/asset_builder/game_icon.h"

namespace qv {

// The size of the icon the game sets on its own window, one of iconSizes: what task bars and
// window switchers show well, at 8 KiB in the program.
inline constexpr int windowIconSize = 64;

// A C++ header defining qv::windowIconSize and qv::windowIconPixels (RGB565, row by row) for the
// icon, so the game carries its window icon inside the program and reads no file for it.
std::string windowIconSource(const GameIcon& icon);

}  // namespace qv
