/*
 * Turns cues into a list of playing voices and mixes that list into 16-bit samples. A cue adds or
 * removes voices; each mixing call then reads onward from where every voice stopped, sums the
 * voices block by block and drops those that have ended. The voice list is the only state carried
 * between calls, and both cues and mixing change it.
 */
#include "platform/mixer.h"

#include <algorithm>
#include <limits>

namespace qv {

namespace {

// Mixing works through a block at a time so the accumulator stays on the stack.
constexpr size_t blockFrames = 512;

// Adds the voice's next frames into sums; returns false once a one-shot voice has ended.
bool accumulate(Voice& voice, int32_t* sums, size_t frames) {
    const SoundData& sound = *voice.sound;
    const size_t end = sound.looping ? sound.loopEnd : sound.frames();
    size_t done = 0;
    while (done < frames) {
        if (voice.position >= end) {
            if (!sound.looping) return false;
            voice.position = sound.loopStart;
        }
        // A pass stops at the block's end or the sound's end, whichever comes first. With 512
        // frames wanted and 100 left before loopEnd, it adds 100, wraps, and goes on for the other
        // 412. This needs loopStart below loopEnd, so that count is at least 1 after a wrap.
        const size_t count = std::min(frames - done, end - voice.position);
        const int16_t* from = sound.samples.data() + voice.position * outputChannels;
        int32_t* to = sums + done * outputChannels;
        for (size_t i = 0; i < count * outputChannels; ++i) to[i] += from[i];
        voice.position += count;
        done += count;
    }
    // A one-shot voice that ends exactly with the block is dropped now, not kept for an empty turn
    // in the next one.
    return sound.looping || voice.position < end;
}

int16_t clampSample(int32_t value) {
    return static_cast<int16_t>(std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

}  // namespace

void mixVoices(std::vector<Voice>& voices, int16_t* out, size_t frames) {
    int32_t sums[blockFrames * outputChannels];
    for (size_t done = 0; done < frames; done += blockFrames) {
        // The last block may be short: 1200 frames go as 512, 512 and 176.
        const size_t count = std::min(blockFrames, frames - done);
        std::fill_n(sums, count * outputChannels, 0);
        std::erase_if(voices, [&](Voice& voice) { return !accumulate(voice, sums, count); });
        for (size_t i = 0; i < count * outputChannels; ++i) out[done * outputChannels + i] = clampSample(sums[i]);
    }
}

Mixer::Mixer(const std::array<SoundData, segmentCount>& sounds) : sounds_(sounds) {
    // Room for a busy moment, so cues rarely allocate while the audio thread waits on them.
    voices_.reserve(64);
}

void Mixer::apply(const SoundCue& cue) {
    switch (cue.kind) {
        case CueKind::playMusic:
            // Only the primary voice goes, so effects already sounding carry on under the new
            // music.
            std::erase_if(voices_, [](const Voice& voice) { return voice.primary; });
            start(cue.segment, true);
            break;
        case CueKind::playEffect:
            start(cue.segment, false);
            break;
        case CueKind::stopMusic:
            std::erase_if(voices_, [&](const Voice& voice) { return voice.segment == cue.segment; });
            break;
        case CueKind::stopAllSound:
            voices_.clear();
            break;
    }
}

void Mixer::mix(int16_t* out, size_t frames) { mixVoices(voices_, out, frames); }

void Mixer::start(Segment segment, bool primary) {
    // The voice points into the caller's array instead of copying the samples, so that array has
    // to stay in place while the voice plays.
    voices_.push_back({segment, &sounds_[static_cast<size_t>(segment)], 0, primary});
}

}  // namespace qv
