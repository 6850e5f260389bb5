#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/sound.h"
#include "platform/audio/wav_reader.h"

namespace qv {

// The game's sound: our own mixer playing the six segments on an SDL audio device.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Keeps the six segments, loaded and checked before any window opened, for the next open:
    // starting the audio reads no file.
    static void useSounds(std::array<SoundData, segmentCount> sounds);
    // Opens the audio device (falling back to SDL's dummy driver where no sound hardware can be
    // opened, so that is never a failure) to play the sounds handed over by useSounds, as output.
    [[nodiscard]] static bool open(std::unique_ptr<AudioOutput>& output, std::string& reason);
    // Carries out one cue; returns at once.
    virtual void cue(const SoundCue& cue) = 0;

private:
    // The sounds useSounds handed over, taken by the next open; kept apart from the SDL device so
    // that loading the data files needs no audio device code.
    static std::optional<std::array<SoundData, segmentCount>> takeHandedOverSounds();
};

}  // namespace qv
