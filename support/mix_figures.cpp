/*
 * Reduces interleaved stereo samples to figures for loudness, clipping, clicks and gaps. Whole-mix
 * figures walk single samples; span figures walk frames, where frame f holds samples 2f and 2f +
 * 1, and trust the caller to keep the span within the vector.
 */
#include "support/mix_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qv::test {

namespace {

int magnitude(const std::vector<int16_t>& samples, size_t frame) {
    // The louder side decides, so a frame is silent only when both sides are. In int, -32768 has
    // the magnitude 32768, which int16_t cannot hold.
    return std::max(std::abs(int{samples[2 * frame]}), std::abs(int{samples[2 * frame + 1]}));
}

}  // namespace

// Half scale, 16384, gives about -6.02 dB, and an amplitude of 0 gives minus infinity.
double decibels(double amplitude) { return 20 * std::log10(amplitude / 32768); }

int peakOf(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t sample : samples) peak = std::max(peak, std::abs(int{sample}));
    return peak;
}

double rmsOf(const std::vector<int16_t>& samples) {
    double power = 0;
    for (int16_t sample : samples) power += double(sample) * sample;
    return samples.empty() ? 0 : std::sqrt(power / double(samples.size()));
}

size_t fullScaleSamples(const std::vector<int16_t>& samples) {
    return std::count_if(samples.begin(), samples.end(), [](int16_t sample) { return std::abs(int{sample}) >= 32767; });
}

int largestStep(const std::vector<int16_t>& samples, size_t from, size_t to) {
    int largest = 0;
    // Frame 0 has no predecessor, so the walk starts at 1 or later. For a larger from, the step
    // into the span from frame from - 1 counts too.
    for (size_t f = std::max<size_t>(from, 1); f < to; ++f)
        for (size_t side = 0; side < 2; ++side)
            largest = std::max(largest, std::abs(samples[2 * f + side] - samples[2 * (f - 1) + side]));
    return largest;
}

size_t longestQuietRun(const std::vector<int16_t>& samples, size_t from, size_t to, int threshold) {
    size_t longest = 0;
    size_t run = 0;
    for (size_t f = from; f < to; ++f) {
        run = magnitude(samples, f) < threshold ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

std::vector<SilenceOnset> silenceOnsets(const std::vector<int16_t>& samples, size_t minimumFrames) {
    std::vector<SilenceOnset> onsets;
    const size_t frames = samples.size() / 2;
    size_t f = 1;
    while (f < frames) {
        // An onset is a silent frame right after a sounding one, so silence at the very start is
        // not listed. Magnitudes 5 0 0 3 0 with minimumFrames 2 give one onset, at frame 1 with
        // lastSample 5.
        if (magnitude(samples, f) != 0 || magnitude(samples, f - 1) == 0) {
            ++f;
            continue;
        }
        size_t end = f;
        while (end < frames && magnitude(samples, end) == 0) ++end;
        if (end - f >= minimumFrames) onsets.push_back({f, magnitude(samples, f - 1)});
        f = end;
    }
    return onsets;
}

}  // namespace qv::test
