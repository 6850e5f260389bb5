#pragma once
// The floor several benchmarks measure themselves against: copying a buffer of the same size as
// what they produce, as fast as the machine's memory allows.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace qv::bench {

inline void memcpyBytes(benchmark::State& state, size_t bytes) {
    std::vector<unsigned char> from(bytes, 0x5A);
    std::vector<unsigned char> to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace qv::bench
