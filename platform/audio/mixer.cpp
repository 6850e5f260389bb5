#include "platform/audio/mixer.h"

#include <algorithm>

namespace qv {

namespace {

// Mixing works through a block at a time so the sums stay on the stack.
constexpr size_t blockFrames = 512;

void addSamples(const int16_t* from, float* to, size_t frames) {
    for (size_t i = 0; i < frames * outputChannels; ++i) to[i] += from[i];
}

// Adds frames under a straight fall from fadeLeft / fadeFrames towards 0, one step a frame.
void addFading(const int16_t* from, float* to, size_t frames, uint32_t& fadeLeft) {
    for (size_t f = 0; f < frames; ++f, --fadeLeft) {
        const float gain = float(fadeLeft) / Voices::fadeFrames;
        for (int c = 0; c < outputChannels; ++c) to[f * outputChannels + c] += gain * from[f * outputChannels + c];
    }
}

// Adds the voice's next frames into sums; returns false once the voice has ended.
bool accumulate(Voice& voice, float* sums, size_t frames) {
    const SoundData& sound = *voice.sound;
    if (sound.arriving) {
        // Nothing to hear yet, and nothing to fade: a stopped voice ends at once.
        voice.position += frames;
        return !voice.stopped;
    }
    const size_t end = sound.looping ? sound.loopEnd : sound.frames();
    if (voice.stopped) frames = std::min<size_t>(frames, voice.fadeLeft);
    size_t done = 0;
    while (done < frames) {
        if (voice.position >= end) {
            if (!sound.looping) return false;
            voice.position = sound.loopStart;
        }
        const size_t count = std::min(frames - done, end - voice.position);
        const int16_t* from = sound.samples.data() + voice.position * outputChannels;
        float* to = sums + done * outputChannels;
        if (voice.stopped)
            addFading(from, to, count, voice.fadeLeft);
        else
            addSamples(from, to, count);
        voice.position += count;
        done += count;
    }
    if (voice.stopped && voice.fadeLeft == 0) return false;
    return sound.looping || voice.position < end;
}

// Where a voice stands that has played the given frames of the sound from its start: wrapped over
// the loop as often as it would have, or at the end of a sound without one.
size_t placeAfter(const SoundData& sound, size_t frames) {
    if (!sound.looping) return std::min(frames, sound.frames());
    if (frames < sound.loopEnd) return frames;
    return sound.loopStart + (frames - sound.loopStart) % (sound.loopEnd - sound.loopStart);
}

}  // namespace

Voices::Voices(const SegmentSounds& sounds) : sounds_(sounds) {
    // Room for a busy moment, so cues rarely allocate while the audio thread waits on them.
    voices_.reserve(64);
}

void Voices::apply(const SoundCue& cue) {
    switch (cue.kind) {
        case CueKind::playMusic:
            stop([](const Voice& voice) { return voice.primary; });
            start(cue.segment, true);
            break;
        case CueKind::playEffect: start(cue.segment, false); break;
        case CueKind::stopMusic: stop([&](const Voice& voice) { return voice.segment == cue.segment; }); break;
        case CueKind::stopAllSound: stop([](const Voice&) { return true; }); break;
    }
}

void Voices::arrived(Segment segment) {
    std::erase_if(voices_, [&](Voice& voice) {
        if (voice.segment != segment) return false;
        voice.position = placeAfter(*voice.sound, voice.position);
        return voice.stopped || !voice.primary;
    });
}

void Voices::sum(float* sums, size_t frames) {
    std::fill_n(sums, frames * outputChannels, 0.0f);
    std::erase_if(voices_, [&](Voice& voice) { return !accumulate(voice, sums, frames); });
}

void Voices::start(Segment segment, bool primary) {
    voices_.push_back({segment, &sounds_[static_cast<size_t>(segment)], 0, primary});
}

template <typename Which>
void Voices::stop(Which which) {
    for (Voice& voice : voices_) {
        if (voice.stopped || !which(voice)) continue;
        voice.stopped = true;
        voice.fadeLeft = fadeFrames;
    }
}

void Mixer::mix(int16_t* out, size_t frames) {
    float sums[blockFrames * outputChannels];
    for (size_t done = 0; done < frames; done += blockFrames) {
        const size_t count = std::min(blockFrames, frames - done);
        voices_.sum(sums, count);
        limiter_.process(sums, out + done * outputChannels, count);
    }
}

}  // namespace qv
