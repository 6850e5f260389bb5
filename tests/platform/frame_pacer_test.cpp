#include "platform/sdl/frame_pacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace qv {
namespace {

// Time passes only when told to; a sleep jumps straight to its deadline.
class FakeClock final : public PacerClock {
public:
    int64_t now = 1'000'000'000;
    int64_t nowNanoseconds() override { return now; }
    void sleepUntil(int64_t deadline) override { now = std::max(now, deadline); }
};

constexpr int64_t ms = 1'000'000;

// Runs frames that take work(frame) ns to draw and whose show takes show(now) to return; gives the
// moments each frame was shown.
template <typename Work, typename Show>
std::vector<int64_t> run(FakeClock& clock, FramePacer& pacer, int frames, Work work, Show show) {
    std::vector<int64_t> shown;
    for (int frame = 0; frame < frames; ++frame) {
        clock.now += work(frame);
        pacer.waitForDeadline();
        clock.now = show(clock.now);
        shown.push_back(clock.now);
        pacer.framePresented();
    }
    return shown;
}

const auto immediate = [](int64_t now) { return now; };

TEST(FramePacer, HoldsSixtyFramesASecondWhateverTheFramesCost) {
    for (int64_t cost : {int64_t{0}, 3 * ms, 16 * ms}) {
        FakeClock clock;
        FramePacer pacer(clock, false);
        const auto shown = run(
            clock, pacer, 601, [cost](int) { return cost; }, immediate);
        // 600 periods take exactly ten seconds: deadlines are absolute, no rounding adds up.
        EXPECT_EQ(shown.back() - shown.front(), 10'000 * ms) << "cost " << cost;
        for (size_t i = 1; i < shown.size(); ++i) {
            const int64_t period = shown[i] - shown[i - 1];
            ASSERT_TRUE(period == FramePacer::period || period == FramePacer::period + 1) << period;
        }
    }
}

TEST(FramePacer, LateFramesAreMadeUpWithoutShiftingTheCadence) {
    // A busy moment of 25 ms, then one of 40 ms: more than a period, far less than a stall.
    for (int64_t busy : {25 * ms, 40 * ms}) {
        FakeClock clock;
        FramePacer pacer(clock, false);
        const auto shown = run(
            clock, pacer, 10, [busy](int frame) { return frame == 4 ? busy : ms; }, immediate);
        const int64_t start = shown[0];
        EXPECT_GT(shown[4], start + 4 * FramePacer::period) << "busy " << busy;
        for (int frame : {6, 7, 9})
            EXPECT_EQ(shown[frame], start + frame * 1'000'000'000LL / 60) << "busy " << busy << ", frame " << frame;
    }
}

TEST(FramePacer, AfterALongStallTheCadenceRestartsInsteadOfRushing) {
    FakeClock clock;
    FramePacer pacer(clock, false);
    // Frame 3 follows the death sequence's four seconds of sleep.
    const auto shown = run(
        clock, pacer, 8, [](int frame) { return frame == 3 ? 4000 * ms : ms; }, immediate);
    EXPECT_EQ(shown[3] - shown[2], 4000 * ms) << "shown as soon as it is ready";
    for (int frame = 4; frame < 8; ++frame)
        EXPECT_EQ(shown[frame], shown[3] + (frame - 3) * 1'000'000'000LL / 60) << frame;
}

TEST(FramePacer, VsyncAtSixtyHertzPacesOnItsOwn) {
    FakeClock clock;
    FramePacer pacer(clock, true);
    // The display refreshes every 16.7 ms; a show returns at the next refresh.
    constexpr int64_t refresh = 16'683'350;  // 59.94 Hz
    const auto atRefresh = [](int64_t now) { return (now / refresh + 1) * refresh; };
    const auto shown = run(
        clock, pacer, 300, [](int) { return 2 * ms; }, atRefresh);
    EXPECT_TRUE(pacer.pacedByVsync());
    for (size_t i = 1; i < shown.size(); ++i) ASSERT_EQ(shown[i] - shown[i - 1], refresh) << "frame " << i;
}

TEST(FramePacer, VsyncThatDoesNotWaitGivesWayToDeadlines) {
    FakeClock clock;
    FramePacer pacer(clock, true);
    const auto shown = run(
        clock, pacer, 400, [](int) { return ms; }, immediate);
    EXPECT_FALSE(pacer.pacedByVsync());
    // Never faster than 60 Hz even before the switch, and exactly 60 Hz after it.
    for (size_t i = 1; i < shown.size(); ++i)
        ASSERT_GE(shown[i] - shown[i - 1], FramePacer::period - FramePacer::vsyncLead);
    EXPECT_NEAR(static_cast<double>(shown[399] - shown[99]), 300.0 * 1e9 / 60, 1.0);
}

}  // namespace
}  // namespace qv
