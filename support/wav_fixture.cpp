/*
 * Builds WAV files in memory, byte by byte. The chunk makers fill a body through put16 and put32,
 * riffBytes adds ids, sizes, padding and the outer header, and wavBytes joins format, samples and
 * an optional loop. declaredSize, pad and riffSize override what riffBytes would work out, so a
 * header can disagree with the bytes that follow it.
 */
#include "support/wav_fixture.h"

namespace qv::test {

namespace {

void put16(std::vector<uint8_t>& out, uint16_t value) {
    // RIFF numbers are stored low byte first: 0x1234 becomes 34 12. put32 keeps to this by writing
    // its low half first.
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
    put16(out, static_cast<uint16_t>(value));
    put16(out, static_cast<uint16_t>(value >> 16));
}

void putId(std::vector<uint8_t>& out, std::string id) {
    // A chunk id takes exactly four bytes, so a shorter one is filled with spaces and a longer one
    // is cut.
    id.resize(4, ' ');
    out.insert(out.end(), id.begin(), id.end());
}

}  // namespace

std::vector<uint8_t> riffBytes(const std::vector<FixtureChunk>& chunks, std::optional<uint32_t> riffSize) {
    std::vector<uint8_t> body;
    putId(body, "WAVE");
    for (const FixtureChunk& chunk : chunks) {
        putId(body, chunk.id);
        put32(body, chunk.declaredSize.value_or(static_cast<uint32_t>(chunk.body.size())));
        body.insert(body.end(), chunk.body.begin(), chunk.body.end());
        // Chunks start at even offsets, yet the size field leaves out the pad: a body of 3 bytes
        // declares 3 and occupies 4.
        if (chunk.body.size() % 2 == 1 && chunk.pad) body.push_back(0);
    }
    std::vector<uint8_t> file;
    putId(file, "RIFF");
    // body already starts with "WAVE", so the size covers that id and the chunks, but not the
    // eight bytes of "RIFF" and the size itself.
    put32(file, riffSize.value_or(static_cast<uint32_t>(body.size())));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

FixtureChunk formatChunk(uint16_t formatTag, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t blockAlign) {
    // Zero asks for the matching value: 2 channels of 16 bits give 4 bytes per frame.
    if (blockAlign == 0) blockAlign = static_cast<uint16_t>(channels * bits / 8);
    FixtureChunk chunk{"fmt "};
    put16(chunk.body, formatTag);
    put16(chunk.body, channels);
    put32(chunk.body, rate);
    // Bytes per second: 22050 frames of 4 bytes give 88200.
    put32(chunk.body, rate * blockAlign);
    put16(chunk.body, blockAlign);
    put16(chunk.body, bits);
    return chunk;
}

FixtureChunk dataChunk(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> bytes;
    // The cast keeps the two's complement bits, so -2 is stored as FE FF.
    for (int16_t sample : samples) put16(bytes, static_cast<uint16_t>(sample));
    return rawDataChunk(std::move(bytes));
}

FixtureChunk rawDataChunk(std::vector<uint8_t> bytes) { return FixtureChunk{"data", std::move(bytes)}; }

FixtureChunk samplerChunk(uint32_t start, uint32_t end, uint32_t loopCount) {
    FixtureChunk chunk{"smpl"};
    for (int field = 0; field < 7; ++field) put32(chunk.body, 0);  // manufacturer .. SMPTE offset
    // The count is written as given but exactly one loop record follows, so the body is 60 bytes
    // long whatever loopCount says.
    put32(chunk.body, loopCount);
    put32(chunk.body, 0);  // sampler data
    put32(chunk.body, 0);  // cue point id
    put32(chunk.body, 0);  // forward loop
    put32(chunk.body, start);
    put32(chunk.body, end);
    put32(chunk.body, 0);  // fraction
    put32(chunk.body, 0);  // play count: forever
    return chunk;
}

std::vector<uint8_t> wavBytes(const std::vector<int16_t>& samples, uint16_t channels, uint32_t rate,
                              std::optional<LoopPoints> loop) {
    // Format tag 1 stands for plain PCM.
    std::vector<FixtureChunk> chunks{formatChunk(1, channels, rate, 16), dataChunk(samples)};
    if (loop) chunks.push_back(samplerChunk(loop->start, loop->end));
    return riffBytes(chunks);
}

}  // namespace qv::test
