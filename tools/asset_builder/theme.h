#pragma once
#include "tools/asset_builder/score.h"
#include "tools/asset_builder/wav_writer.h"

namespace qv {

// Plays the score once into a clip that loops as a whole. Notes still sounding at the end are cut
// under a short fade, so the loop seam passes from silence to the first beat without a click.
SoundClip renderTheme(const Score& score);

}  // namespace qv
