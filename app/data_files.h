#pragma once
#include <string>

#include "platform/sound_data.h"

namespace qv {

// Checks the seven files the game reads from its folder before anything is written or shown: the
// image archive (indexed before main) must load and hold every image the game draws, and the six
// sound segments must load, into sounds, which the devices play as they start: they read no file.
// On failure reason is the one line to show (without the "quorvalen: " prefix): the file with its
// folder and what is wrong with it, and for a missing file how to start the game.
[[nodiscard]] bool checkDataFiles(SegmentSounds& sounds, std::string& reason);

}  // namespace qv
