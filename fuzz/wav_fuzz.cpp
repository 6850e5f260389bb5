// Any bytes as a sound segment: the WAV reader must load or reject them, never crash or read out
// of bounds, and a sound it accepts must play as it says: from the start to its end, or up to the
// loop's end and then round the loop again and again; mixed, it stays under the limiter's ceiling
// and falls silent once stopped.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/audio/wav_reader.h"

namespace {

// Mixing stops here, so a long sound keeps each run quick; a short one goes round its loop twice.
// The mixer works the same way on every frame, so a longer stretch finds nothing new and only
// slows the fuzzer down.
constexpr size_t mixLimit = 1 << 12;

// The frame a single voice of sound plays at output frame f, or none after a one-shot has ended.
bool expectedFrame(const qv::SoundData& sound, size_t f, size_t& frame) {
    if (!sound.looping) {
        frame = f;
        return f < sound.frames();
    }
    frame = f < sound.loopEnd ? f : sound.loopStart + (f - sound.loopEnd) % (sound.loopEnd - sound.loopStart);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::SoundData sound;
    std::string reason;
    if (!qv::readWav({data, size}, sound, reason)) {
        if (reason.empty()) __builtin_trap();
        return 0;
    }
    if (sound.frames() == 0 || sound.samples.size() != sound.frames() * qv::outputChannels) __builtin_trap();
    if (sound.looping && !(sound.loopStart < sound.loopEnd && sound.loopEnd <= sound.frames())) __builtin_trap();

    std::array<qv::SoundData, qv::segmentCount> sounds;
    sounds[static_cast<size_t>(qv::themeSegment)] = sound;
    sounds[static_cast<size_t>(qv::shot1Segment)] = sound;
    const size_t loopLength = sound.looping ? sound.loopEnd - sound.loopStart : 0;
    const size_t frames = std::min(mixLimit, sound.frames() + 2 * loopLength + 100);
    std::vector<int16_t> out(frames * qv::outputChannels);

    // Alone, the voice sums to its samples, one for one.
    qv::Voices voices(sounds);
    voices.apply({qv::CueKind::playMusic, qv::themeSegment});
    std::vector<float> sums(frames * qv::outputChannels);
    voices.sum(sums.data(), frames);
    for (size_t f = 0; f < frames; ++f) {
        size_t from = 0;
        const bool playing = expectedFrame(sound, f, from);
        for (size_t c = 0; c < qv::outputChannels; ++c) {
            const float wanted = playing ? sound.samples[from * qv::outputChannels + c] : 0.0f;
            if (sums[f * qv::outputChannels + c] != wanted) __builtin_trap();
        }
    }
    // Mixed with an effect over it, in blocks of awkward sizes, nothing passes the limiter's
    // ceiling; once both are stopped, the fade and the limiter's delay run out into silence.
    qv::Mixer mixer(sounds);
    mixer.apply({qv::CueKind::playMusic, qv::themeSegment});
    mixer.apply({qv::CueKind::playEffect, qv::shot1Segment});
    for (size_t done = 0, block = 1; done < frames; done += block, block = block * 3 + 1) {
        const size_t count = std::min(block, frames - done);
        mixer.mix(out.data(), count);
        if (std::any_of(out.begin(), out.begin() + count * qv::outputChannels,
                        [](int16_t sample) { return std::abs(sample) > qv::Limiter::ceiling; }))
            __builtin_trap();
    }
    mixer.apply({qv::CueKind::stopAllSound, qv::themeSegment});
    constexpr size_t tail = qv::Voices::fadeFrames + qv::Limiter::latencyFrames;
    std::vector<int16_t> fading(tail * qv::outputChannels);
    mixer.mix(fading.data(), tail);
    mixer.mix(out.data(), frames);
    if (std::any_of(out.begin(), out.end(), [](int16_t sample) { return sample != 0; })) __builtin_trap();
    return 0;
}
