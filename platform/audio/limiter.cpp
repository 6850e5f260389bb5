#include "platform/audio/limiter.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/sound_conversion.h"

namespace qv {

namespace {

// How fast the gain recovers after a pile-up: slow enough not to pump, quick enough that the next
// single sound is back at its own level.
constexpr float releaseSeconds = 0.1f;
const float releaseStep = 1 - std::exp(-1 / (releaseSeconds * outputRate));

}  // namespace

Limiter::Limiter() { recent_.fill(1); }

float Limiter::neededGain(float left, float right) {
    const float peak = std::max(std::abs(left), std::abs(right));
    return peak > ceiling ? ceiling / peak : 1;
}

float Limiter::windowMinimum(float needed) {
    // Frames enter one at a time, so at most the front one has left the window.
    if (needsCount_ > 0 && needs_[needsFront_].frame + lookAheadFrames <= frame_) {
        needsFront_ = (needsFront_ + 1) % lookAheadFrames;
        --needsCount_;
    }
    if (needed < 1) {
        // A gain at least as large as the new one can never again be the minimum.
        while (needsCount_ > 0 && needs_[(needsFront_ + needsCount_ - 1) % lookAheadFrames].gain >= needed)
            --needsCount_;
        needs_[(needsFront_ + needsCount_) % lookAheadFrames] = {frame_, needed};
        ++needsCount_;
    }
    return needsCount_ > 0 ? needs_[needsFront_].gain : 1;
}

float Limiter::smoothedGain(float target) {
    // Down at once to what the window needs; up along the release curve, aiming a little past 1 so
    // that it arrives at exactly 1.
    const float risen = std::min(1.0f, envelope_ + (1.01f - envelope_) * releaseStep);
    envelope_ = std::min(target, risen);
    // The mean of the last lookAheadFrames envelope values: a peak's own low gain is reached
    // gradually over the look-ahead, just as the peak comes out of the delay line.
    const size_t slot = frame_ % lookAheadFrames;
    recentSum_ += envelope_ - recent_[slot];
    recent_[slot] = envelope_;
    if (slot == lookAheadFrames - 1) {
        // Summed afresh once a round, so rounding never builds up: a run of 1s gives exactly 1.
        recentSum_ = 0;
        for (float value : recent_) recentSum_ += value;
    }
    return recentSum_ / lookAheadFrames;
}

void Limiter::process(const float* in, int16_t* out, size_t frames) {
    for (size_t i = 0; i < frames; ++i, ++frame_) {
        const float left = in[2 * i];
        const float right = in[2 * i + 1];
        const float gain = smoothedGain(windowMinimum(neededGain(left, right)));
        const size_t slot = frame_ % lookAheadFrames;
        delay_[2 * slot] = left;
        delay_[2 * slot + 1] = right;
        // The oldest frame in the line: every frame since it has had its say in the gain.
        const size_t oldest = (slot + 1) % lookAheadFrames;
        out[2 * i] = static_cast<int16_t>(std::lrint(delay_[2 * oldest] * gain));
        out[2 * i + 1] = static_cast<int16_t>(std::lrint(delay_[2 * oldest + 1] * gain));
    }
}

}  // namespace qv
