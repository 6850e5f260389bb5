#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv {

inline constexpr int sampleRate = 44100;

// A sound as samples in -1..1 (interleaved left/right when it has two channels) and, for music,
// whether it loops: once played through, it goes on from loopStart to the end again and again.
struct SoundClip {
    std::vector<double> samples;
    bool loops = false;
    size_t loopStart = 0;  // frames
    int channels = 1;

    size_t frames() const { return samples.size() / channels; }
};

// A RIFF WAV file: 16-bit PCM at sampleRate, mono or stereo. A looping clip carries a 'smpl'
// chunk whose one loop runs from loopStart to the last frame (end inclusive). Samples are clamped
// to -1..1.
std::vector<uint8_t> wavFileBytes(const SoundClip& clip);

}  // namespace qv
