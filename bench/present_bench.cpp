// Drawing a heavy play frame and presenting it through SDL's dummy video driver and its software
// renderer, as a share of one 60 Hz frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "heavy_frame.h"
#include "platform/headless/headless_world.h"
#include "platform/sdl_display.h"
#include "ratio_reporter.h"
#include "support/temp_dir.h"

namespace qv::bench {
namespace {

constexpr double framePeriodNs = 1e9 / 60;
constexpr double goalShare = 0.02;

SdlDisplay* display = nullptr;

void drawAndPresent(benchmark::State& state) {
    uint32_t frame = 0;
    for (auto _ : state) {
        drawHeavyFrame(frame++);
        display->render(*backBuffer);
        display->show();
    }
}

}  // namespace
}  // namespace qv::bench

int main(int argc, char** argv) {
    using namespace qv;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    test::TempDir dir;
    HeadlessWorld world;  // only for the back buffer; the display below is SDL's
    SdlDisplay display;
    std::string reason;
    if (!startDevices() || !display.openWindow(reason) || !display.openPresentation(reason)) {
        std::fprintf(stderr, "present_bench: %s\n", reason.c_str());
        return 1;
    }
    bench::display = &display;
    bench::useHeavyFrameArchive(dir.file("bench.egf"));
    bench::drawHeavyFrame(0);

    benchmark::RegisterBenchmark("draw_and_present_dummy_driver", bench::drawAndPresent)->MinTime(1.0);
    benchmark::Initialize(&argc, argv);
    bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double frame = reporter.time("draw_and_present_dummy_driver/min_time:1.000");
    if (frame > 0)
        std::printf("draw + present / 16.7 ms frame: %.2f%% (goal <= %.0f%%): %s\n", 100 * frame / bench::framePeriodNs,
                    100 * bench::goalShare, frame / bench::framePeriodNs <= bench::goalShare ? "met" : "NOT met");
    display.close();
    stopDevices();
    imageArchive = ImageArchive();
    return 0;
}
