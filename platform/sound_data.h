#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sound.h"

namespace qv {

// The output format every sound is converted to once, at load.
inline constexpr uint32_t outputRate = 44100;
inline constexpr int outputChannels = 2;

// One sound ready to mix: interleaved left/right 16-bit samples at 44.1 kHz. With a loop, playing
// runs from the start up to loopEnd and then repeats [loopStart, loopEnd) until stopped. A sound
// still arriving (a web page makes its theme on the device while the game starts) has no samples
// yet: its voices are silent and keep their place until it arrives whole.
struct SoundData {
    std::vector<int16_t> samples;
    bool looping = false;
    size_t loopStart = 0;  // frames
    size_t loopEnd = 0;  // frames, exclusive
    bool arriving = false;

    size_t frames() const { return samples.size() / outputChannels; }
};

// The six segments' sounds, in load order: loaded and checked before any window opens, and handed
// to the devices as they start.
using SegmentSounds = std::array<SoundData, segmentCount>;

}  // namespace qv
