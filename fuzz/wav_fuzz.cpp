// Any bytes as a sound segment: the WAV reader must load or reject them, never crash or read out
// of bounds, and a sound it accepts must be safe to mix.
#include <cstdint>
#include <string>

#include "platform/wav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::SoundData sound;
    std::string reason;
    if (!qv::readWav(data, size, sound, reason)) {
        if (reason.empty()) __builtin_trap();
        return 0;
    }
    if (sound.frames() == 0 || sound.samples.size() != sound.frames() * qv::outputChannels) __builtin_trap();
    if (sound.looping && !(sound.loopStart < sound.loopEnd && sound.loopEnd <= sound.frames())) __builtin_trap();
    return 0;
}
