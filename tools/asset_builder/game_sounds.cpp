/*
 * Pairs each sound's file name with contents made in memory: the theme from a text score, the
 * other five synthesised in code as WAV data under the same .sgt ending.
 */
#include "tools/asset_builder/game_sounds.h"

#include "tools/asset_builder/asset_error.h"
#include "tools/asset_builder/sound_effects.h"
#include "tools/asset_builder/theme_file.h"
#include "tools/asset_builder/wav_writer.h"

namespace qv {

std::vector<GameSound> buildGameSounds(const std::string& assetsDir) {
    const std::string scorePath = assetsDir + "/music/theme.txt";
    // The path goes along with the text so that a fault can name its file.
    return {{"theme.sgt", themeFileBytes(readTextFile(scorePath), scorePath)},
            {"gong.sgt", wavFileBytes(gongSound())},
            {"explosion1.sgt", wavFileBytes(bigExplosion())},
            {"explosion2.sgt", wavFileBytes(smallExplosion())},
            {"shot1.sgt", wavFileBytes(playerShotZap())},
            {"shot2.sgt", wavFileBytes(enemyShotZap())}};
}

}  // namespace qv
