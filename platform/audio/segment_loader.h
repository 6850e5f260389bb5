#pragma once
#include <string>

#include "platform/sound.h"
#include "platform/audio/wav_reader.h"

namespace qv {

// Loads the six segment files from the directory ("" for the current one) in load order; a sound
// still arriving (soundStillArriving) is marked so instead, and read when it arrives. On the first
// failure returns false with file set to that file's name ("shot2.sgt") and reason to what is wrong
// with it ("No such file or directory").
[[nodiscard]] bool loadSegments(const std::string& directory, SegmentSounds& sounds, std::string& file,
                                std::string& reason);

}  // namespace qv
