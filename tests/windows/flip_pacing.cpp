// The Windows machine's flips (scripts/test_windows.sh runs it under Wine in Xvfb): 600 presents of
// the heaviest play frame, timed by the game's own clock, as bench/pacing_bench does on Linux.
// Prints the figures; fails only when frames came faster than 60 a second, which would speed up
// the whole game. Slower means a busy machine, and is reported, not failed.
#include <cmath>
#include <cstdio>
#include <string>

#include "bench/heavy_frame.h"
#include "platform/sdl/sdl_backend.h"
#include "support/flip_pacing.h"
#include "support/temp_dir.h"

namespace {
constexpr int flips = 600;
constexpr int warmUpFlips = 30;
constexpr double fastestRateHz = 60 * 1.005;
}  // namespace

int main() {
    using namespace qv;
    test::TempDir dir;
    bench::useHeavyFrameArchive(dir.file("pacing.egf"));
    SdlBackend machine;
    installBackend(&machine);
    std::string reason;
    if (!startDevices({}, reason)) {
        std::fprintf(stderr, "flip_pacing: %s\n", reason.c_str());
        return 1;
    }
    const test::FlipPacing pacing = test::measureFlipPacing(warmUpFlips, flips, bench::drawHeavyFrame);
    stopDevices();
    imageArchive = ImageArchive();
    installBackend(nullptr);
    std::printf(
        "pacing over %d flips: %.3f Hz (%.3f%% off 60, goal <= 0.5%%), period std dev %.3f ms (goal <= 1 ms), "
        "median %.3f ms, longest %.3f ms: %s\n",
        flips, pacing.rateHz, 100 * std::abs(pacing.rateHz - 60) / 60, pacing.periodSdMs, pacing.medianMs,
        pacing.longestMs, pacing.metGoal() ? "met" : "NOT met");
    return pacing.rateHz <= fastestRateHz ? 0 : 1;
}
