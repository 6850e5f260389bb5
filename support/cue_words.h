#pragma once
#include <string>
#include <vector>

#include "platform/headless/headless_world.h"
#include "platform/sound.h"

namespace qv::test {

// A cue as a short word: "effect shot1", "music theme", "stop all", "stop gong".
std::string cueWord(const SoundCue& cue);
// The words of the logged cues, in order.
std::vector<std::string> cueWords(const HeadlessWorld& world);
// The words of the cues in one line, for failure messages.
std::string describe(const std::vector<SoundCue>& cues);

}  // namespace qv::test
