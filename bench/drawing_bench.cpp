// Drawing one heavy play frame against the floor of copying a whole frame with memcpy.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "figure.h"
#include "heavy_frame.h"
#include "memcpy_floor.h"
#include "platform/headless/headless_world.h"
#include "ratio_reporter.h"
#include "support/temp_dir.h"

namespace qv::bench {
namespace {

// 800 x 600 pixels of 2 bytes make 960000, the size in the benchmark's name.
constexpr size_t frameBytes = 800 * 600 * 2;
constexpr double goal = 1.3;

// The frame number goes up with each pass and starts at 0 again whenever the library calls this
// function.
void heavyFrame(benchmark::State& state) {
    uint32_t frame = 0;
    for (auto _ : state) {
        drawHeavyFrame(frame++);
        // Makes the compiler treat the pixels as used, so it cannot drop the drawing as dead work.
        benchmark::DoNotOptimize(backBuffer->pixels());
        benchmark::ClobberMemory();
    }
}

void memcpyFrame(benchmark::State& state) { memcpyBytes(state, frameBytes); }

}  // namespace
}  // namespace qv::bench

int main(int argc, char** argv) {
    using namespace qv;
    test::TempDir dir;
    HeadlessWorld world;
    if (std::string reason; !startDevices({}, reason)) {
        std::fprintf(stderr, "drawing_bench: %s\n", reason.c_str());
        return 1;
    }
    bench::useHeavyFrameArchive(dir.file("bench.egf"));
    bench::drawHeavyFrame(0);  // uploads every image, as the game's first frame does

    benchmark::RegisterBenchmark("memcpy_960000_bytes", bench::memcpyFrame)->MinTime(0.5);
    benchmark::RegisterBenchmark("heavy_play_frame", bench::heavyFrame)->MinTime(0.5);
    benchmark::Initialize(&argc, argv);
    bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The library appends the min_time suffix to the registered name, so a change to MinTime or a
    // name must be repeated here.
    const double floor = reporter.time("memcpy_960000_bytes/min_time:0.500");
    const double frame = reporter.time("heavy_play_frame/min_time:0.500");
    // Both times must be positive, which also rules out dividing by zero.
    if (floor > 0 && frame > 0) {
        // A missed goal is only printed; the exit status stays 0.
        std::printf("heavy play frame / memcpy of a frame: %.2fx (goal <= %.1fx): %s\n", frame / floor, bench::goal,
                    frame / floor <= bench::goal ? "met" : "NOT met");
        // The goal is spelled out as text here, so it must change together with the goal constant.
        bench::printFigure("drawing a heavy play frame / memcpy of a frame", frame / floor, "x", "<= 1.3");
    }
    stopDevices();
    imageArchive = ImageArchive();
    return 0;
}
