#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sound.h"
#include "platform/wav_reader.h"

namespace qv {

// One playing instance of a segment.
struct Voice {
    Segment segment;
    const SoundData* sound;
    size_t position = 0;  // next frame to play
    bool primary = false;
};

// Writes frames stereo frames of the mix of every voice to out (interleaved left/right),
// summing in 32 bits and clamping each sample to 16 bits. Voices advance; a looping voice wraps
// to its loop start, and a one-shot voice that reaches its end is removed.
void mixVoices(std::vector<Voice>& voices, int16_t* out, size_t frames);

// The voices playing the six segments. The sounds are the caller's and must outlive the mixer;
// they may be filled in after construction, before the first cue. Not thread-safe: the audio
// output serialises cues against mixing.
class Mixer {
public:
    explicit Mixer(const std::array<SoundData, segmentCount>& sounds);

    // Carries out a cue: playMusic replaces the primary voice, playEffect adds a voice,
    // stopMusic removes every voice of the segment, stopAllSound removes them all.
    void apply(const SoundCue& cue);
    // Fills out with the next frames of the mix.
    void mix(int16_t* out, size_t frames);

    const std::vector<Voice>& voices() const { return voices_; }

private:
    void start(Segment segment, bool primary);

    const std::array<SoundData, segmentCount>& sounds_;
    std::vector<Voice> voices_;
};

}  // namespace qv
