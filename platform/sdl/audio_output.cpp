/*
 * Keeps one set of sounds between the call that hands it over and the call that takes it.
 */
#include "platform/sdl/audio_output.h"

#include <utility>

namespace qv {

namespace {
std::optional<std::array<SoundData, segmentCount>> handedOver;
}

void AudioOutput::useSounds(std::array<SoundData, segmentCount> sounds) { handedOver = std::move(sounds); }

std::optional<std::array<SoundData, segmentCount>> AudioOutput::takeHandedOverSounds() {
    std::optional<std::array<SoundData, segmentCount>> sounds = std::move(handedOver);
    // A moved-from optional still holds a value, so without this a second take would not come back
    // empty.
    handedOver.reset();
    return sounds;
}

}  // namespace qv
