#include "tools/asset_builder/wav_writer.h"

#include <algorithm>
#include <cmath>

#include "tools/asset_builder/byte_writer.h"

namespace qv {

namespace {

void formatChunk(ByteWriter& out, int channels) {
    const auto frameBytes = static_cast<uint16_t>(2 * channels);
    out.tag("fmt ");
    out.u32(16);
    out.u16(1);  // PCM
    out.u16(static_cast<uint16_t>(channels));
    out.u32(sampleRate);
    out.u32(sampleRate * frameBytes);  // bytes a second
    out.u16(frameBytes);
    out.u16(16);  // bits a sample
}

void loopChunk(ByteWriter& out, uint32_t start, uint32_t frames) {
    out.tag("smpl");
    out.u32(36 + 24);
    out.u32(0);  // manufacturer
    out.u32(0);  // product
    out.u32(static_cast<uint32_t>(1000000000 / sampleRate));  // nanoseconds a sample
    out.u32(60);  // MIDI unity note
    out.u32(0);  // pitch fraction
    out.u32(0);  // SMPTE format
    out.u32(0);  // SMPTE offset
    out.u32(1);  // one loop
    out.u32(0);  // no sampler data
    out.u32(0);  // cue point id
    out.u32(0);  // forward loop
    out.u32(start);  // start
    out.u32(frames - 1);  // end, inclusive
    out.u32(0);  // fraction
    out.u32(0);  // play count: for ever
}

}  // namespace

std::vector<uint8_t> wavFileBytes(const SoundClip& clip) {
    const auto frames = static_cast<uint32_t>(clip.frames());
    ByteWriter out;
    out.tag("RIFF");
    out.u32(0);  // patched below
    out.tag("WAVE");
    formatChunk(out, clip.channels);
    if (clip.loops && frames > 0) loopChunk(out, static_cast<uint32_t>(clip.loopStart), frames);
    out.tag("data");
    out.u32(static_cast<uint32_t>(clip.samples.size() * 2));
    for (double sample : clip.samples)
        out.u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(sample, -1.0, 1.0) * 32767))));
    out.patchU32(4, static_cast<uint32_t>(out.size() - 8));
    return out.bytes();
}

}  // namespace qv
