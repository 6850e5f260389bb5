#pragma once
#include <string>
#include <vector>

#include "tools/asset_builder/canvas.h"

namespace qv {

// The square sizes, in pixels, the desktop's icon theme gets, and a web page's manifest (192 and 512);
// each divides iconMasterSize times iconEnlargement.
inline constexpr int iconSizes[] = {16, 24, 32, 48, 64, 128, 192, 256, 512};
inline constexpr int iconMasterSize = 768;
// The master is enlarged by this, each pixel a block, before the sizes are made from it: 512 divides
// only the enlarged master, and a block's mean is its pixel, so the other sizes come out the same.
inline constexpr int iconEnlargement = 2;

struct GameIcon {
    int size = 0;
    Canvas picture;  // size x size, opaque
};

// The game's icon in every size of iconSizes: the player's ship firing up at a Drifter on a
// deep-space tile, drawn from the sprite sources under assetsDir. Throws AssetError naming a
// faulty source.
std::vector<GameIcon> buildGameIcons(const std::string& assetsDir);

// An opaque picture made smaller by a whole factor: each pixel is the mean of a factor x factor
// block, so every size is drawn from the same detailed picture without losing thin lines.
Canvas shrunk(const Canvas& source, int factor);

}  // namespace qv
