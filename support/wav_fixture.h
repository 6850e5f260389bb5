#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qv::test {

// One chunk of a fixture WAV. declaredSize overrides the size field (to make it lie); an odd-sized
// body is followed by a pad byte unless pad is false.
struct FixtureChunk {
    std::string id;
    std::vector<uint8_t> body;
    std::optional<uint32_t> declaredSize;
    bool pad = true;
};

// The bytes of a RIFF WAVE file of these chunks; riffSize overrides the RIFF size field.
std::vector<uint8_t> riffBytes(const std::vector<FixtureChunk>& chunks, std::optional<uint32_t> riffSize = {});

// Chunk builders. formatTag 1 is PCM, 3 float; blockAlign 0 means the right one.
FixtureChunk formatChunk(uint16_t formatTag, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t blockAlign = 0);
FixtureChunk dataChunk(const std::vector<int16_t>& samples);
FixtureChunk rawDataChunk(std::vector<uint8_t> bytes);
// A sampler chunk holding loopCount loop records, the first from start to end (frames, inclusive).
FixtureChunk samplerChunk(uint32_t start, uint32_t end, uint32_t loopCount = 1);

// A plain 16-bit WAV of interleaved samples, optionally with a loop (start, end inclusive).
struct LoopPoints {
    uint32_t start;
    uint32_t end;
};
std::vector<uint8_t> wavBytes(const std::vector<int16_t>& samples, uint16_t channels = 2, uint32_t rate = 44100,
                              std::optional<LoopPoints> loop = {});

}  // namespace qv::test
