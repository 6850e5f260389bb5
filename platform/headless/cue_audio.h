#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/headless/headless_world.h"
#include "platform/audio/mixer.h"
#include "platform/sound.h"
#include "platform/audio/wav_reader.h"

namespace qv {

// Looks at the mixer just before a cue is applied, at the frame of the render where it is applied:
// a measurement can copy the mixer and play on from there, with the cue and without it.
using CueProbe = std::function<void(const Mixer& mixer, const SoundCue& cue, size_t frame)>;

// What a headless run sounded like: the logged cues played through the game's own mixer, each
// taking effect at its virtual tick, rendered as interleaved 44.1 kHz stereo samples from fromTick
// up to toTick. Cues logged outside that span are left out. Nothing waits: it is computed.
std::vector<int16_t> renderCueLog(const std::vector<HeadlessWorld::CueRecord>& log, const SegmentSounds& sounds,
                                  uint32_t fromTick, uint32_t toTick, const CueProbe& probe = {});

}  // namespace qv
