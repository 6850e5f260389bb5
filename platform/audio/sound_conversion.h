#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sound_data.h"

namespace qv {

enum class SampleEncoding : uint8_t { pcm, ieeeFloat };

// How the samples of a WAV's data chunk are laid out.
struct SampleFormat {
    SampleEncoding encoding = SampleEncoding::pcm;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bitsPerSample = 0;

    size_t bytesPerFrame() const { return size_t{channels} * (bitsPerSample / 8); }
};

// True for the layouts convertToOutput decodes: unsigned 8-bit and signed 16-bit PCM, 32-bit float.
bool isSupportedSampleLayout(SampleEncoding encoding, uint16_t bitsPerSample);

// Converts frames of little-endian samples to interleaved 16-bit stereo at the output rate. Mono
// feeds both sides; of more channels, the first two (front left and right) are kept. Other rates
// are resampled by linear interpolation.
std::vector<int16_t> convertToOutput(const uint8_t* data, size_t frames, const SampleFormat& format);

// The output frame that a frame position at the given rate lands on, rounded to nearest.
size_t outputFramePosition(uint64_t frame, uint32_t rate);

}  // namespace qv
