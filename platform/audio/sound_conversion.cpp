/*
 * Turns the raw bytes of a WAV's samples into the interleaved 16-bit stereo that is played.
 * convertToOutput decodes every frame to a left/right pair first and resamples afterwards, and
 * only if the rate differs, so the interpolation deals with one layout. Nothing here checks the
 * format: callers must ask isSupportedSampleLayout first, since decodeSample takes whatever is
 * neither float nor 8-bit for 16-bit.
 */
#include "platform/audio/sound_conversion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/little_endian.h"

namespace qv {

namespace {

int16_t decodeSample(const uint8_t* at, const SampleFormat& format) {
    if (format.encoding == SampleEncoding::ieeeFloat) {
        const uint32_t bits = le32(at);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        // The clamp lets NaN through, and lround has no defined result for it.
        if (std::isnan(value)) return 0;
        return static_cast<int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
    }
    // 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
    if (format.bitsPerSample == 8) return static_cast<int16_t>((at[0] - 128) * 256);  // 8-bit WAV is unsigned
    return static_cast<int16_t>(le16(at));
}

// Decodes every frame to left/right pairs at the source rate.
std::vector<int16_t> decodeStereo(const uint8_t* data, size_t frames, const SampleFormat& format) {
    const size_t frameBytes = format.bytesPerFrame();
    const size_t sampleBytes = format.bitsPerSample / 8;
    // With an offset of 0, mono reads the same sample for both sides.
    const size_t rightOffset = format.channels > 1 ? sampleBytes : 0;
    std::vector<int16_t> stereo(frames * outputChannels);
    for (size_t frame = 0; frame < frames; ++frame) {
        const uint8_t* at = data + frame * frameBytes;
        stereo[frame * 2] = decodeSample(at, format);
        stereo[frame * 2 + 1] = decodeSample(at + rightOffset, format);
    }
    return stereo;
}

// Needs at least one input frame, as inFrames - 1 would wrap around at zero; convertToOutput
// returns early for that.
std::vector<int16_t> resample(const std::vector<int16_t>& stereo, uint32_t rate) {
    const size_t inFrames = stereo.size() / outputChannels;
    const size_t outFrames = std::max<size_t>(1, outputFramePosition(inFrames, rate));
    std::vector<int16_t> out(outFrames * outputChannels);
    for (size_t frame = 0; frame < outFrames; ++frame) {
        // Exact integer position: source frame index plus a fraction in 44100ths.
        const uint64_t position = uint64_t{frame} * rate;
        // At 22050 Hz, output frame 3 has position 66150: index 1 and fraction 22050, halfway
        // between source frames 1 and 2.
        const size_t index = std::min<size_t>(position / outputRate, inFrames - 1);
        // The last source frame has no successor and is blended with itself.
        const size_t next = std::min(index + 1, inFrames - 1);
        const int64_t fraction = static_cast<int64_t>(position % outputRate);
        for (int side = 0; side < outputChannels; ++side) {
            const int64_t a = stereo[index * 2 + side];
            const int64_t b = stereo[next * 2 + side];
            // The step can reach 65535 and the fraction 44099, whose product overflows 32 bits,
            // hence the 64-bit operands.
            out[frame * 2 + side] = static_cast<int16_t>(a + (b - a) * fraction / int64_t{outputRate});
        }
    }
    return out;
}

}  // namespace

bool isSupportedSampleLayout(SampleEncoding encoding, uint16_t bitsPerSample) {
    if (encoding == SampleEncoding::ieeeFloat) return bitsPerSample == 32;
    return bitsPerSample == 8 || bitsPerSample == 16;
}

std::vector<int16_t> convertToOutput(const uint8_t* data, size_t frames, const SampleFormat& format) {
    if (frames == 0) return {};
    std::vector<int16_t> stereo = decodeStereo(data, frames, format);
    if (format.rate != outputRate) return resample(stereo, format.rate);
    return stereo;
}

size_t outputFramePosition(uint64_t frame, uint32_t rate) {
    // Adding half the divisor rounds to nearest: frame 1 at 48000 Hz gives 68100 / 48000 = 1,
    // where plain division would give 0. The rate must not be zero.
    return static_cast<size_t>((frame * outputRate + rate / 2) / rate);
}

}  // namespace qv
