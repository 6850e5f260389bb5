#pragma once
#include <cstdint>
#include <vector>

namespace qv {

inline constexpr int sampleRate = 44100;

// A mono sound as samples in -1..1 and, for music, whether it loops as a whole.
struct SoundClip {
    std::vector<double> samples;
    bool loops = false;
};

// A RIFF WAV file: 16-bit PCM mono at sampleRate. A looping clip carries a 'smpl' chunk whose
// one loop spans every sample frame (start 0, end inclusive). Samples are clamped to -1..1.
std::vector<uint8_t> wavFileBytes(const SoundClip& clip);

}  // namespace qv
