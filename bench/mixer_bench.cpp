// Mixing one audio buffer of a busy moment (the theme under sixteen loud effects, the limiter at
// work) with the built sounds, as a share of the time that buffer takes to play.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "figure.h"
#include "platform/audio/mixer.h"
#include "platform/audio/segment_loader.h"
#include "ratio_reporter.h"

namespace qv::bench {
namespace {

constexpr size_t bufferFrames = 512;  // what the game's audio device asks for at a time
constexpr double bufferNs = 1e9 * bufferFrames / outputRate;
constexpr double goalShare = 0.01;
constexpr size_t busyVoices = 17;

SegmentSounds sounds;

void busyBuffer(benchmark::State& state) {
    Mixer mixer(sounds);
    mixer.apply({CueKind::playMusic, themeSegment});
    int16_t out[bufferFrames * outputChannels];
    size_t cue = 0;
    for (auto _ : state) {
        // Effects end as they play; new ones keep the pile-up going, a mix of loud and short.
        while (mixer.voices().list().size() < busyVoices)
            mixer.apply({CueKind::playEffect, ++cue % 3 == 0 ? shot1Segment : explosion1Segment});
        mixer.mix(out, bufferFrames);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}

}  // namespace
}  // namespace qv::bench

int main(int argc, char** argv) {
    using namespace qv;
    std::string file;
    std::string reason;
    if (!loadSegments(QUORVALEN_BIN_DIR, bench::sounds, file, reason)) {
        std::fprintf(stderr, "mixer_bench: %s: %s\n", file.c_str(), reason.c_str());
        return 1;
    }
    benchmark::RegisterBenchmark("busy_buffer_512_frames", bench::busyBuffer)->MinTime(0.5);
    benchmark::Initialize(&argc, argv);
    bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double buffer = reporter.time("busy_buffer_512_frames/min_time:0.500");
    if (buffer > 0) {
        std::printf("busy mix / 11.6 ms buffer: %.2f%% (goal <= %.0f%%): %s\n", 100 * buffer / bench::bufferNs,
                    100 * bench::goalShare, buffer / bench::bufferNs <= bench::goalShare ? "met" : "NOT met");
        bench::printFigure("mixing a busy buffer / its playing time", 100 * buffer / bench::bufferNs, "%", "<= 1");
    }
    return 0;
}
