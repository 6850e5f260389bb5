// Presenting one frame on the processor: the heavy play frame resampled sharply into its 4:3
// rectangle of an output the size of common displays, against a memcpy of that whole output
// frame (goal at 1920 x 1080: at most 5x), and in milliseconds. In play most of the screen stays
// still and only the rows that changed are drawn again: the last figure is a present of the
// change from one heavy play frame to the next.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "figure.h"
#include "heavy_frame.h"
#include "memcpy_floor.h"
#include "platform/headless/headless_world.h"
#include "platform/sdl/presentation.h"
#include "platform/sdl/processor_presenter.h"
#include "platform/sdl/sharp_scaler.h"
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
constexpr double goalRatio = 5.0;

// The whole frame resampled, as after the window was covered or resized: the bars stay.
void present(benchmark::State& state, OutputSize size) {
    std::vector<uint32_t> output(static_cast<size_t>(size.width) * size.height);
    const Presentation shown = presentationFor(size.width, size.height);
    SharpScaler scaler(backBuffer->width(), backBuffer->height(), shown.width, shown.height, PixelLayout{});
    uint32_t* origin = output.data() + static_cast<size_t>(shown.y) * size.width + shown.x;
    for (auto _ : state) {
        scaler.scale(backBuffer->pixels(), backBuffer->pitch(), origin, size.width * 4);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
}

// Two heavy play frames in turn, each drawn where it differs from the other.
void presentChanges(benchmark::State& state, OutputSize size) {
    std::vector<uint32_t> output(static_cast<size_t>(size.width) * size.height);
    const OutputPixels pixels{output.data(), size.width, size.height, size.width * 4, PixelLayout{}};
    drawHeavyFrame(0);
    const auto first = Surface::create(backBuffer->width(), backBuffer->height());
    backBuffer->blitTo(*first, 0, 0);
    drawHeavyFrame(1);
    ProcessorPresenter presenter;
    presenter.draw(*backBuffer, pixels, true);
    bool odd = false;
    for (auto _ : state) {
        presenter.draw(odd ? *backBuffer : *first, pixels, false);
        odd = !odd;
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
    benchmark::RegisterBenchmark("present_changes_1920x1080", bench::presentChanges, bench::goalSize)->MinTime(0.5);
    benchmark::Initialize(&argc, argv);
    bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const OutputSize& size : bench::sizes) {
        const double floor = reporter.time("memcpy_output_" + size.name() + "/min_time:0.500");
        const double frame = reporter.time("present_" + size.name() + "/min_time:0.500");
        if (floor <= 0 || frame <= 0) continue;
        const bool goalSize = size.width == bench::goalSize.width && size.height == bench::goalSize.height;
        std::printf("present on the processor at %s: %.2f ms, %.2fx a memcpy of the output frame", size.name().c_str(),
                    frame / 1e6, frame / floor);
        if (goalSize)
            std::printf(" (goal <= %.0fx): %s", bench::goalRatio,
                        frame / floor <= bench::goalRatio ? "met" : "NOT met");
        std::printf("\n");
        bench::printFigure(("present at " + size.name() + " / memcpy of the output").c_str(), frame / floor, "x",
                           goalSize ? "<= 5" : "-");
    }
    if (const double changes = reporter.time("present_changes_1920x1080/min_time:0.500"); changes > 0) {
        std::printf("present of a play frame's changes at 1920x1080: %.3f ms\n", changes / 1e6);
        bench::printFigure("present of a play frame's changes at 1920x1080", changes / 1e6, "ms", "-");
    }
    stopDevices();
    imageArchive = ImageArchive();
    return 0;
}
