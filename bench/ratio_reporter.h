#pragma once
// Keeps each benchmark's processor time per iteration, so a benchmark can print its ratio to a
// floor measured in the same run. Processor time, not wall time: on a shared machine other
// programs' load would otherwise be counted as ours.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace qv::bench {

class TimingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) nanoseconds[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // Processor nanoseconds per iteration of the named benchmark (as shown in the table), 0 if it did not run.
    double time(const std::string& name) const {
        const auto found = nanoseconds.find(name);
        return found == nanoseconds.end() ? 0 : found->second;
    }

private:
    std::map<std::string, double> nanoseconds;
};

}  // namespace qv::bench
