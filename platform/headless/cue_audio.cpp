/*
 * Renders a cue log offline: the mixer fills the buffer up to a cue's frame, the cue then changes
 * the mixer, and a last mix fills the rest.
 */
#include "platform/headless/cue_audio.h"

namespace qv {

std::vector<int16_t> renderCueLog(const std::vector<HeadlessWorld::CueRecord>& log, const SegmentSounds& sounds,
                                  uint32_t fromTick, uint32_t toTick, const CueProbe& probe) {
    // Tick arithmetic wraps like the game's, so a span across the 32-bit wrap works too.
    const uint32_t span = toTick - fromTick;
    // Counted from fromTick each time, so rounding never adds up: 17 ms gives frame 749, cut from
    // 749.7.
    const auto frameAt = [&](uint32_t tick) {
        return static_cast<size_t>(uint64_t{tick - fromTick} * outputRate / 1000);
    };
    const size_t total = frameAt(toTick);
    std::vector<int16_t> samples(total * outputChannels);
    Mixer mixer(sounds);
    size_t done = 0;
    for (const HeadlessWorld::CueRecord& record : log) {
        // A tick before fromTick wraps to a huge distance, so one test drops both sides.
        if (record.tick - fromTick >= span) continue;
        const size_t at = frameAt(record.tick);
        if (at > done) {
            mixer.mix(samples.data() + done * outputChannels, at - done);
            done = at;
        }
        if (probe) probe(mixer, record.cue, at);
        mixer.apply(record.cue);
    }
    mixer.mix(samples.data() + done * outputChannels, total - done);
    return samples;
}

}  // namespace qv
