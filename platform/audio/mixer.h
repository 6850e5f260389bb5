#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/limiter.h"
#include "platform/sound.h"
#include "platform/audio/wav_reader.h"

namespace qv {

// One playing instance of a segment. A stopped voice is no longer playing for any cue; it only
// fades out over a few milliseconds, so that it ends at silence instead of with a click.
struct Voice {
    Segment segment;
    const SoundData* sound;
    size_t position = 0;  // next frame to play; while the sound arrives, frames passed in silence
    bool primary = false;
    bool stopped = false;
    uint32_t fadeLeft = 0;  // frames still to sound once stopped
};

// The voices playing the six segments. The sounds are the caller's and must outlive the voices;
// they may be filled in after construction, before the first cue.
class Voices {
public:
    // How long a stopped voice takes to fade out: 5 ms.
    static constexpr uint32_t fadeFrames = 220;

    explicit Voices(const SegmentSounds& sounds);

    // Carries out a cue at once: playMusic stops the primary voice and starts a new one, playEffect
    // adds a voice, stopMusic stops every voice of the segment, stopAllSound stops them all.
    void apply(const SoundCue& cue);
    // Writes frames stereo frames of the sum of every voice to sums (interleaved left/right, on the
    // 16-bit scale). Voices advance; a looping voice wraps to its loop start, and a voice that
    // reaches its end or finishes its fade is removed. Never allocates.
    void sum(float* sums, size_t frames);

    // The segment's sound, arriving until now, has been filled in whole. Its music voice plays on
    // from where it would be had the sound been there from the start (wrapped over the loop, or
    // ended past the end of a sound without one). A voice stopped meanwhile ends, and so does an
    // effect: heard from its middle it would be a sound the game never asked for.
    void arrived(Segment segment);

    // Every voice still sounding, stopped ones included, oldest first.
    const std::vector<Voice>& list() const { return voices_; }

private:
    void start(Segment segment, bool primary);
    template <typename Which>
    void stop(Which which);

    const SegmentSounds& sounds_;
    std::vector<Voice> voices_;
};

// The game's mixer: the voices summed, then kept under full scale by the limiter. Not
// thread-safe: the audio output serialises cues against mixing.
class Mixer {
public:
    explicit Mixer(const SegmentSounds& sounds) : voices_(sounds) {}

    void apply(const SoundCue& cue) { voices_.apply(cue); }
    void arrived(Segment segment) { voices_.arrived(segment); }
    // Fills out with the next frames of the mix, Limiter::latencyFrames behind the cues. Never
    // allocates, so it may run on the audio thread.
    void mix(int16_t* out, size_t frames);

    const Voices& voices() const { return voices_; }

private:
    Voices voices_;
    Limiter limiter_;
};

}  // namespace qv
