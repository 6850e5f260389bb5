#pragma once
#include <cstdint>

namespace qv {

// Where the pacer reads the time and waits: the monotonic clock in the game, a fake one in tests.
class PacerClock {
public:
    virtual ~PacerClock() = default;
    virtual int64_t nowNanoseconds() = 0;
    virtual void sleepUntil(int64_t nanoseconds) = 0;
};

// The monotonic clock with an absolute-deadline sleep.
PacerClock& systemPacerClock();

// Keeps presented frames on a steady 60 Hz cadence, never faster, whatever the display does.
// Without vsync every frame waits for its absolute deadline, anchor + k * 1/60 s, so wake-up
// errors never accumulate. With vsync the display's refresh paces and the pacer only stops
// frames from coming early; if presents turn out not to wait for the refresh after all, it
// switches to deadlines for good. A frame a little late (the machine was busy) is made up by
// the next ones, so the rate holds; after a long stall, such as the sleeps of the player's death,
// the cadence restarts from now instead of hurrying a run of frames through to catch up.
class FramePacer {
public:
    static constexpr int64_t framesPerSecond = 60;
    static constexpr int64_t period = 1'000'000'000 / framesPerSecond;
    // With vsync, how long before the expected refresh the pacer lets the frame go.
    static constexpr int64_t vsyncLead = 2'000'000;
    // Later than this is a stall, not a busy moment.
    static constexpr int64_t stallLimit = 100'000'000;
    // Presents in a row returning early enough to show vsync is not really waiting.
    static constexpr int earlyPresentsBeforeFallback = 30;

    FramePacer(PacerClock& clock, bool vsync);

    // Call with the frame ready, right before showing it: sleeps until its time.
    void waitForDeadline();
    // Call right after the frame was shown.
    void framePresented();
    bool pacedByVsync() const { return vsync_; }

private:
    int64_t deadline(int64_t frame) const { return anchor_ + frame * 1'000'000'000 / framesPerSecond; }
    void restartCadence(int64_t now);

    PacerClock& clock_;
    bool vsync_;
    bool started_ = false;
    int64_t anchor_ = 0;
    int64_t frame_ = 0;
    int64_t lastPresented_ = 0;
    int earlyPresents_ = 0;
};

}  // namespace qv
