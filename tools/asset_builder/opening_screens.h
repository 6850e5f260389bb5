#pragma once
#include "tools/asset_builder/screen_style.h"

namespace qv {

// The title picture: the game's name over a planet, the ship and a few enemies.
Canvas titleScreen(const ScreenArt& art);
// The menu background: a frame for the enemy roster the game draws on the left, how to play,
// and the "HIGH SCORE" label the game's number follows at (620, 570).
Canvas menuScreen(const ScreenArt& art);

}  // namespace qv
