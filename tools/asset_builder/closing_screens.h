#pragma once
#include "tools/asset_builder/screen_style.h"

namespace qv {

// The card before each attempt at level 1 to 8: the level number and the enemy met there.
Canvas introCard(const ScreenArt& art, int level);
// Shown when the last ship is lost or the player gives up; the score is drawn at its bottom left.
Canvas gameOverScreen(const ScreenArt& art);
// Shown when all eight levels are cleared; the score is drawn at its bottom left.
Canvas victoryScreen(const ScreenArt& art);
// The goodbye before the program ends.
Canvas finalScreen(const ScreenArt& art);

}  // namespace qv
