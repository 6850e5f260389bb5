#pragma once
#include <cstdint>
#include <vector>

#include "tools/asset_builder/game_icon.h"

namespace qv {

// The sizes a Windows icon file carries: those Explorer, the task bar and the Start menu show.
inline constexpr int windowsIconSizes[] = {16, 24, 32, 48, 64, 256};

// A Windows icon file (.ico) holding each of the icons whose size is one of windowsIconSizes, as
// 32-bit device-independent bitmaps, which every Windows reads.
std::vector<uint8_t> windowsIconBytes(const std::vector<GameIcon>& icons);

}  // namespace qv
