#pragma once
#include <memory>
#include <string>

#include "platform/sound.h"
#include "platform/sound_data.h"

namespace qv {

// The game's sound: our own mixer playing the six segments on an SDL audio device.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Opens the audio device (falling back to SDL's dummy driver where no sound hardware can be
    // opened, so that is never a failure) to play the six segments' sounds, as output. The sounds
    // were loaded and checked before any window opened: opening reads no file.
    [[nodiscard]] static bool open(SegmentSounds sounds, std::unique_ptr<AudioOutput>& output, std::string& reason);
    // Carries out one cue; returns at once.
    virtual void cue(const SoundCue& cue) = 0;
    // Takes the whole sound of a segment that was still arriving (Voices::arrived says how its
    // voices go on); returns at once.
    virtual void soundArrived(Segment segment, SoundData sound) = 0;
};

}  // namespace qv
