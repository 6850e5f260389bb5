// Making the theme's file from its score, as the asset builder does and as the web page does on
// the device while the game loads (there compiled to WebAssembly, in a worker: docs/web.md).
#include <benchmark/benchmark.h>

#include <string>

#include "figure.h"
#include "ratio_reporter.h"
#include "tools/asset_builder/asset_error.h"
#include "tools/asset_builder/theme_file.h"

namespace qv::bench {
namespace {

std::string score;

void makeTheme(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(themeFileBytes(score, "theme.txt"));
}

}  // namespace
}  // namespace qv::bench

int main(int argc, char** argv) {
    qv::bench::score = qv::readTextFile(QUORVALEN_SOURCE_DIR "/assets/music/theme.txt");
    benchmark::RegisterBenchmark("theme_making", qv::bench::makeTheme)->MinTime(2);
    benchmark::Initialize(&argc, argv);
    qv::bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double making = reporter.time("theme_making/min_time:2.000");
    if (making > 0) qv::bench::printFigure("making the theme from its score, natively", making / 1e6, "ms", "-");
    return 0;
}
