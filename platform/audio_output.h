#pragma once
#include <memory>
#include <string>

#include "platform/sound.h"

namespace qv {

// The game's sound: our own mixer playing the six segments on an SDL audio device.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Opens the audio device (falling back to SDL's dummy driver where no sound hardware can be
    // opened, so that is never a failure) and loads the six segment files from the current
    // directory in load order. On failure returns nullptr and sets reason to one line, e.g.
    // cannot load sound segment "shot2.sgt": No such file or directory
    static std::unique_ptr<AudioOutput> open(std::string& reason);
    // Carries out one cue; returns at once.
    virtual void cue(const SoundCue& cue) = 0;
};

}  // namespace qv
