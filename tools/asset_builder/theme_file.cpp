/*
 * Turns score text into WAV file bytes by parsing, rendering and encoding in one expression, and
 * rethrows a std::invalid_argument from any of those steps as an AssetError.
 */
#include "tools/asset_builder/theme_file.h"

#include <stdexcept>

#include "tools/asset_builder/asset_error.h"
#include "tools/asset_builder/score.h"
#include "tools/asset_builder/theme.h"
#include "tools/asset_builder/wav_writer.h"

namespace qv {

std::vector<uint8_t> themeFileBytes(const std::string& scoreText, const std::string& scoreName) {
    try {
        return wavFileBytes(renderTheme(parseScore(scoreText, scoreName)));
    } catch (const std::invalid_argument& error) {
        throw AssetError(scoreName, 0, error.what());
    }
}

}  // namespace qv
