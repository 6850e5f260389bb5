#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// One sound file of the game: its name in the game's folder and its contents.
struct GameSound {
    std::string fileName;
    std::vector<uint8_t> bytes;
};

// The six sound files, the theme played from assetsDir/music/theme.txt. Throws AssetError
// naming a faulty source.
std::vector<GameSound> buildGameSounds(const std::string& assetsDir);

}  // namespace qv
