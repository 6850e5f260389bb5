#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace qv {

// Keeps the summed mix below full scale without clipping it: a look-ahead peak limiter. The mix
// runs through a short delay so that the gain can glide down before a loud peak comes out, and it
// glides back up once the pile-up has passed. While the mix stays under the ceiling the gain is
// exactly 1 and samples pass unchanged, only delayed. It holds fixed-size state and never
// allocates, so it can run on the audio thread.
class Limiter {
public:
    // The look-ahead, about 3 ms: every gain change is spread over at least this many frames.
    static constexpr size_t lookAheadFrames = 128;
    // How many frames later a sample comes out than it went in.
    static constexpr size_t latencyFrames = lookAheadFrames - 1;
    // The loudest sample that comes out: -1 dBFS on the 16-bit scale.
    static constexpr float ceiling = 29204.0f;

    Limiter();

    // Takes frames stereo frames of the summed mix (interleaved left/right, 16-bit scale but any
    // size) and writes the limited, delayed frames to out.
    void process(const float* in, int16_t* out, size_t frames);

private:
    // The gain the frame in needs to stay under the ceiling, 1 for most frames.
    static float neededGain(float left, float right);
    // The smallest needed gain of the frames still in the delay line.
    float windowMinimum(float needed);
    float smoothedGain(float target);

    // The delay line, one stereo frame a slot.
    std::array<float, lookAheadFrames * 2> delay_{};
    // Needed gains below 1 of the frames in the delay line, rising from front to back, so the
    // front is the window's minimum. A ring of frame numbers and gains.
    struct Need {
        uint64_t frame;
        float gain;
    };
    std::array<Need, lookAheadFrames> needs_{};
    size_t needsFront_ = 0;
    size_t needsCount_ = 0;
    // The gain envelope: falls at once to the window's minimum, rises back slowly.
    float envelope_ = 1;
    // The last lookAheadFrames envelope values and their sum: their mean is the gain applied.
    std::array<float, lookAheadFrames> recent_;
    float recentSum_ = lookAheadFrames;
    uint64_t frame_ = 0;
};

}  // namespace qv
