#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv::test {

// Figures of a rendered mix: interleaved 16-bit stereo samples, spans given in frames [from, to).

// A level on the 16-bit scale in dB below full scale.
double decibels(double amplitude);
// The largest magnitude of any sample.
int peakOf(const std::vector<int16_t>& samples);
double rmsOf(const std::vector<int16_t>& samples);
// Samples at the very edge of the 16-bit range, where a hard clip would have put them.
size_t fullScaleSamples(const std::vector<int16_t>& samples);
// The largest change between neighbouring frames on either side.
int largestStep(const std::vector<int16_t>& samples, size_t from, size_t to);
// The longest run of frames whose both sides stay below threshold in magnitude.
size_t longestQuietRun(const std::vector<int16_t>& samples, size_t from, size_t to, int threshold);

// A place where sound ends in digital silence lasting at least minimumFrames.
struct SilenceOnset {
    size_t frame;  // the first silent frame
    int lastSample;  // the largest magnitude of the frame just before it: the step into silence
};
std::vector<SilenceOnset> silenceOnsets(const std::vector<int16_t>& samples, size_t minimumFrames);

}  // namespace qv::test
