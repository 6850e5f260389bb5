#pragma once
#include <cstdint>
#include <functional>

namespace qv::test {

// How evenly the installed machine showed frames, by the monotonic clock.
struct FlipPacing {
    double rateHz = 0;
    double periodSdMs = 0;
    double medianMs = 0;
    double longestMs = 0;
    // The game's goal: 60 Hz within 0.5 %, with a period whose standard deviation is at most 1 ms.
    bool metGoal() const;
};

// Presents warmUp frames (the window is still being mapped, the images uploaded), then flips
// more, timing each; drawFrame(frame) draws each into the back buffer first. The devices must be
// started.
FlipPacing measureFlipPacing(int warmUp, int flips, const std::function<void(uint32_t frame)>& drawFrame);

}  // namespace qv::test
