#include "tools/asset_builder/game_sounds.h"

#include <stdexcept>

#include "tools/asset_builder/asset_error.h"
#include "tools/asset_builder/sound_effects.h"
#include "tools/asset_builder/theme.h"

namespace qv {

std::vector<GameSound> buildGameSounds(const std::string& assetsDir) {
    const std::string scorePath = assetsDir + "/music/theme.txt";
    SoundClip theme;
    try {
        theme = renderTheme(parseScore(readTextFile(scorePath), scorePath));
    } catch (const std::invalid_argument& error) {
        throw AssetError(scorePath, 0, error.what());
    }
    return {{"theme.sgt", std::move(theme)},          {"gong.sgt", gongSound()},
            {"explosion1.sgt", bigExplosion()},       {"explosion2.sgt", smallExplosion()},
            {"shot1.sgt", playerShotZap()},           {"shot2.sgt", enemyShotZap()}};
}

}  // namespace qv
