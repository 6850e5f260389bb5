#pragma once
#include <array>
#include <string>

#include "platform/sound.h"
#include "platform/wav_reader.h"

namespace qv {

// Loads the six segment files from the directory ("" for the current one) in load order. On the
// first failure returns false with reason naming the file, e.g.
// cannot load sound segment "shot2.sgt": No such file or directory
bool loadSegments(const std::string& directory, std::array<SoundData, segmentCount>& sounds, std::string& reason);

}  // namespace qv
