// Presenting one frame on the processor: the heavy play frame resampled sharply into its 4:3
// rectangle of an output the size of common displays, against a memcpy of that whole output
// frame, and in milliseconds (goal: at most 4 ms at 1920 x 1080).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "heavy_frame.h"
#include "memcpy_floor.h"
#include "platform/headless/headless_world.h"
#include "platform/sdl/processor_presenter.h"
#include "ratio_reporter.h"
#include "support/temp_dir.h"

namespace qv::bench {
namespace {

struct OutputSize {
    int width, height;
    std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
constexpr OutputSize sizes[] = {{1920, 1080}, {1280, 1024}, {640, 480}};
constexpr OutputSize goalSize{1920, 1080};
constexpr double goalMs = 4.0;

void present(benchmark::State& state, OutputSize size) {
    std::vector<uint32_t> output(static_cast<size_t>(size.width) * size.height);
    const OutputPixels pixels{output.data(), size.width, size.height, size.width * 4, PixelLayout{}};
    ProcessorPresenter presenter;
    presenter.draw(*backBuffer, pixels, true);  // the bars, and the weights, once
    for (auto _ : state) {
        presenter.draw(*backBuffer, pixels, false);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
}

void memcpyOutput(benchmark::State& state, OutputSize size) {
    memcpyBytes(state, static_cast<size_t>(size.width) * size.height * 4);
}

}  // namespace
}  // namespace qv::bench

int main(int argc, char** argv) {
    using namespace qv;
    using bench::OutputSize;
    test::TempDir dir;
    HeadlessWorld world;  // only for the back buffer
    if (std::string reason; !startDevices({}, reason)) {
        std::fprintf(stderr, "present_bench: %s\n", reason.c_str());
        return 1;
    }
    bench::useHeavyFrameArchive(dir.file("bench.egf"));
    bench::drawHeavyFrame(0);

    for (const OutputSize& size : bench::sizes) {
        benchmark::RegisterBenchmark(("memcpy_output_" + size.name()).c_str(), bench::memcpyOutput, size)->MinTime(0.5);
        benchmark::RegisterBenchmark(("present_" + size.name()).c_str(), bench::present, size)->MinTime(0.5);
    }
    benchmark::Initialize(&argc, argv);
    bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const OutputSize& size : bench::sizes) {
        const double floor = reporter.time("memcpy_output_" + size.name() + "/min_time:0.500");
        const double frame = reporter.time("present_" + size.name() + "/min_time:0.500");
        if (floor <= 0 || frame <= 0) continue;
        std::printf("present on the processor at %s: %.2f ms, %.2fx a memcpy of the output frame", size.name().c_str(),
                    frame / 1e6, frame / floor);
        if (size.width == bench::goalSize.width && size.height == bench::goalSize.height)
            std::printf(" (goal <= %.0f ms): %s", bench::goalMs, frame / 1e6 <= bench::goalMs ? "met" : "NOT met");
        std::printf("\n");
    }
    stopDevices();
    imageArchive = ImageArchive();
    return 0;
}
