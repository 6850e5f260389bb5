/*
 * Times frames through a clock that can be swapped. Each frame takes two calls, waitForDeadline
 * before it is shown and framePresented after, and the second records the time that the vsync wait
 * counts from.
 */
#include "platform/sdl/frame_pacer.h"

#include "platform/monotonic_clock.h"

namespace qv {

namespace {
class SystemPacerClock final : public PacerClock {
public:
    int64_t nowNanoseconds() override { return monotonicNanoseconds(); }
    void sleepUntil(int64_t nanoseconds) override { sleepUntilNanoseconds(nanoseconds); }
};
}  // namespace

PacerClock& systemPacerClock() {
    static SystemPacerClock clock;
    return clock;
}

FramePacer::FramePacer(PacerClock& clock, bool vsync) : clock_(clock), vsync_(vsync) {}

void FramePacer::restartCadence(int64_t now) {
    anchor_ = now;
    frame_ = 0;
}

void FramePacer::waitForDeadline() {
    const int64_t now = clock_.nowNanoseconds();
    if (!started_) {
        started_ = true;
        restartCadence(now);
        return;
    }
    if (vsync_) {
        // Wakes 16,666,666 - 2,000,000 = 14,666,666 ns after the last present, leaving the rest to
        // the display.
        clock_.sleepUntil(lastPresented_ + period - vsyncLead);
        return;
    }
    // The count advances even for a late frame, so later deadlines don't shift: 20 ms late, the
    // next frame is still about 3 ms behind and also goes at once.
    const int64_t due = deadline(++frame_);
    if (now < due) {
        clock_.sleepUntil(due);
    } else if (now - due >= stallLimit) {
        restartCadence(now);
    }
}

void FramePacer::framePresented() {
    const int64_t now = clock_.nowNanoseconds();
    if (vsync_) {
        // A present that waited for the refresh comes back close to a full period after the last.
        const bool early = now - lastPresented_ < period - vsyncLead / 2;
        // One present that took long enough clears the count, so only an unbroken run ends vsync
        // pacing.
        earlyPresents_ = early ? earlyPresents_ + 1 : 0;
        if (earlyPresents_ >= earlyPresentsBeforeFallback) {
            vsync_ = false;
            // The anchor still dates from the first frame, so deadlines must start afresh here.
            restartCadence(now);
        }
    }
    lastPresented_ = now;
}

}  // namespace qv
