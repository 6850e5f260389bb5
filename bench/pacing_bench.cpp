// The real backend's flips under a real X server (run it in Xvfb): 600 presents must come at
// 60.0 Hz within 0.5%, with a period whose standard deviation is at most 1 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "figure.h"
#include "heavy_frame.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/audio/segment_loader.h"
#include "support/flip_pacing.h"
#include "support/temp_dir.h"

namespace qv::bench {
namespace {

constexpr int flips = 600;
// Flips before measuring: the window is still being mapped and the images uploaded.
constexpr int warmUpFlips = 30;

}  // namespace
}  // namespace qv::bench

int main(int argc, char** argv) {
    using namespace qv;
    if (std::getenv("DISPLAY") == nullptr) {
        std::fputs("pacing_bench: needs an X display; run it as  xvfb-run -a bench/pacing_bench\n", stderr);
        return 1;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    test::TempDir dir;
    bench::useHeavyFrameArchive(dir.file("bench.egf"));
    // The audio output plays the six sound segments the game loads before its devices start.
    SegmentSounds sounds;
    std::string file;
    std::string reason;
    if (!loadSegments(QUORVALEN_BIN_DIR, sounds, file, reason)) {
        std::fprintf(stderr, "pacing_bench: %s: %s\n", file.c_str(), reason.c_str());
        return 1;
    }
    SdlBackend machine;
    installBackend(&machine);
    if (!startDevices(std::move(sounds), reason)) {
        std::fprintf(stderr, "pacing_bench: %s\n", reason.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    test::FlipPacing pacing;
    benchmark::RegisterBenchmark("pacing_600_flips",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state)
                                         pacing = test::measureFlipPacing(bench::warmUpFlips, bench::flips,
                                                                          bench::drawHeavyFrame);
                                     state.counters["rate_hz"] = pacing.rateHz;
                                     state.counters["period_sd_ms"] = pacing.periodSdMs;
                                     state.counters["median_ms"] = pacing.medianMs;
                                     state.counters["longest_ms"] = pacing.longestMs;
                                 })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    const double rateError = std::abs(pacing.rateHz - 60) / 60;
    std::printf(
        "pacing over %d flips: %.3f Hz (%.3f%% off 60, goal <= 0.5%%), period std dev %.3f ms (goal <= 1 ms): %s\n",
        bench::flips, pacing.rateHz, 100 * rateError, pacing.periodSdMs, pacing.metGoal() ? "met" : "NOT met");
    bench::printFigure("pacing: rate off 60 Hz", 100 * rateError, "%", "<= 0.5");
    bench::printFigure("pacing: period std dev", pacing.periodSdMs, "ms", "<= 1");
    stopDevices();
    imageArchive = ImageArchive();
    installBackend(nullptr);
    return 0;
}
