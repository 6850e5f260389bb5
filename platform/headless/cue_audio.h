#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/headless/headless_world.h"
#include "platform/sound.h"
#include "platform/wav_reader.h"

namespace qv {

// What a headless run sounded like: the logged cues played through the game's own mixer, each
// taking effect at its virtual tick, rendered as interleaved 44.1 kHz stereo samples from fromTick
// up to toTick. Cues logged outside that span are left out. Nothing waits: it is computed.
std::vector<int16_t> renderCueLog(const std::vector<HeadlessWorld::CueRecord>& log,
                                  const std::array<SoundData, segmentCount>& sounds, uint32_t fromTick,
                                  uint32_t toTick);

}  // namespace qv
