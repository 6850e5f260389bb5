/*
 * Checks that packing loses nothing and that damaged packs are refused. The lossless tests go
 * through roundTrip, which packs, unpacks and hands back the bytes to compare with the input,
 * first for the sound files found in QUORVALEN_BIN_DIR and then for files built in memory to hit
 * the edges of the format. The refusal test packs one good file and damages a copy of it for each
 * case. The sound files must be in that directory before the tests run.
 */
#include "platform/audio/packed_sound.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/wav_reader.h"
#include "platform/sound.h"
#include "support/wav_fixture.h"

namespace qv {
namespace {

using test::dataChunk;
using test::formatChunk;
using test::rawDataChunk;
using test::riffBytes;
using test::wavBytes;

// A file that cannot be opened gives an empty vector and no error, so callers have to check the
// size.
std::vector<uint8_t> builtSound(Segment segment) {
    std::string path = QUORVALEN_BIN_DIR;
    path.append("/").append(segmentFileName(segment));
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
// After a failed unpacking the reason is reported and the caller still gets whatever is in back.
std::vector<uint8_t> roundTrip(const std::vector<uint8_t>& file, std::vector<uint8_t>* packedOut = nullptr) {
    const std::vector<uint8_t> packed = packSound(file);
    std::vector<uint8_t> back;
    std::string reason;
    EXPECT_TRUE(unpackSound(packed, back, reason)) << reason;
    if (packedOut != nullptr) *packedOut = packed;
    return back;
}

// Every sound the game plays comes back byte for byte, and none is larger packed; the theme,
// most of the page's weight, shrinks by a third at least.
TEST(PackedSound, GivesBackEveryBuiltSound) {
    for (int index = 0; index < segmentCount; ++index) {
        const auto segment = static_cast<Segment>(index);
        const std::vector<uint8_t> file = builtSound(segment);
        // An empty file would survive the round trip too, so a missing sound has to be caught
        // here.
        ASSERT_GT(file.size(), 1000u) << segmentFileName(segment);
        std::vector<uint8_t> packed;
        // Also fills packed, which the size checks below read.
        EXPECT_EQ(roundTrip(file, &packed), file) << segmentFileName(segment);
        EXPECT_LT(packed.size(), file.size()) << segmentFileName(segment);
        if (segment == Segment::theme) {
            EXPECT_LT(packed.size(), file.size() * 2 / 3);
        }
    }
}

// A noise-like signal (an LCG), which no predictor guesses well.
std::vector<int16_t> noise(size_t count, uint32_t seed) {
    std::vector<int16_t> samples;
    for (size_t i = 0; i < count; ++i) {
        // The unsigned arithmetic wraps at 32 bits by definition, so a given seed yields the same
        // samples on every platform and a failure can be repeated.
        seed = seed * 1664525 + 1013904223;
        // The high half is taken because the low bits of such a generator repeat after short
        // periods.
        samples.push_back(static_cast<int16_t>(seed >> 16));
    }
    return samples;
}

// The extremes in turn: the largest steps 16-bit samples can take, which the predictors overshoot.
std::vector<int16_t> extremes(size_t count) {
    std::vector<int16_t> samples;
    // A cycle of three over two channels shifts from frame to frame: (-32768, 32767), (0, -32768),
    // (32767, 0). The first has a side of -65535, which needs 17 bits.
    for (size_t i = 0; i < count; ++i) samples.push_back(i % 3 == 0 ? INT16_MIN : i % 3 == 1 ? INT16_MAX : 0);
    return samples;
}

// Both channels the same: all in the mid, nothing in the side.
std::vector<int16_t> twinChannels(const std::vector<int16_t>& mono) {
    std::vector<int16_t> samples;
    for (int16_t sample : mono) samples.insert(samples.end(), {sample, sample});
    return samples;
}

struct FileCase {
    const char* what;
    std::vector<uint8_t> file;
};

// Whatever the file, unpacking gives back its bytes: coded samples in blocks of every length, and
// everything that is not 16-bit PCM kept as it is.
TEST(PackedSound, GivesBackAnyFile) {
    // The lengths aim at block edges: 2 * packedBlockFrames + 77 stereo frames make two full
    // blocks and one of 77, and 3 * packedBlockFrames + 1 mono frames leave a last block of a
    // single frame. In the part frame case, 7 bytes at 4 a frame hold one whole frame, and the 3
    // bytes left over must come back as well.
    const std::vector<FileCase> cases = {
        {"stereo noise over several blocks and a part one", wavBytes(noise(2 * (2 * packedBlockFrames + 77), 1))},
        {"mono noise, an odd number of frames", wavBytes(noise(3 * packedBlockFrames + 1, 2), 1)},
        {"stereo extremes, the side at its widest", wavBytes(extremes(2 * packedBlockFrames + 6))},
        {"mono extremes", wavBytes(extremes(packedBlockFrames + 5), 1)},
        {"twin channels", wavBytes(twinChannels(noise(5000, 3)))},
        {"one frame", wavBytes({-1, 1})},
        {"no frames", wavBytes({})},
        {"a chunk after the samples",
         riffBytes({formatChunk(1, 2, 44100, 16), dataChunk(noise(1000, 4)), rawDataChunk({1, 2, 3})})},
        {"a part frame at the end of the data",
         riffBytes({formatChunk(1, 2, 44100, 16), rawDataChunk({1, 2, 3, 4, 5, 6, 7})})},
        {"data longer than the file", riffBytes({formatChunk(1, 1, 44100, 16), {"data", {1, 2, 3, 4}, 4000}})},
        {"data before its format", riffBytes({dataChunk(noise(100, 5)), formatChunk(1, 1, 44100, 16)})},
        {"8-bit samples", riffBytes({formatChunk(1, 1, 22050, 8), rawDataChunk({0, 128, 255, 7})})},
        {"float samples", riffBytes({formatChunk(3, 1, 44100, 32), rawDataChunk({0, 0, 128, 63})})},
        {"three channels", riffBytes({formatChunk(1, 3, 44100, 16), dataChunk(noise(300, 6))})},
        {"a chunk whose size passes the end", riffBytes({{"junk", {1, 2}, 0xFFFFFFF0}})},
        {"not a WAV", {'h', 'e', 'l', 'l', 'o'}},
        {"nothing", {}},
    };
    // EXPECT lets the remaining cases run after one fails, and what tells them apart.
    for (const FileCase& fileCase : cases) EXPECT_EQ(roundTrip(fileCase.file), fileCase.file) << fileCase.what;
}

// The damage is a plain function pointer, which the lambdas convert to because they capture
// nothing. It takes the pack by value, so every case starts from the undamaged bytes. The reason
// is a part of the expected message, not the whole of it.
struct DamageCase {
    const char* what;
    std::vector<uint8_t> (*damage)(std::vector<uint8_t>);
    const char* reason;
};

// Overwrites four bytes little-endian, as the pack's header stores its numbers; at + 3 must lie
// inside the pack.
std::vector<uint8_t> withU32(std::vector<uint8_t> packed, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) packed[at + i] = static_cast<uint8_t>(value >> (8 * i));
    return packed;
}

// A damaged pack is refused with its reason, whatever field lies.
TEST(PackedSound, RefusesDamagedPacks) {
    // The 3000 stereo frames take 12000 bytes and fit in one block. The offsets patched below are
    // header fields: 4 the file's size, 12 the samples' length, 16 the channel count. A length of
    // 11998 is refused because it does not divide by the 4 bytes of a frame.
    const std::vector<uint8_t> packed = packSound(wavBytes(noise(2 * 3000, 7)));
    const std::vector<DamageCase> cases = {
        {"another magic", [](std::vector<uint8_t> p) { return p[0] = 'X', p; }, "is not a packed sound"},
        {"shorter than a header", [](std::vector<uint8_t> p) { return p.resize(10), p; }, "is not a packed sound"},
        {"a file over 64 MiB",
         [](std::vector<uint8_t> p) { return withU32(p, 4, static_cast<uint32_t>(maximumSoundFileBytes) + 1); },
         "more than 64 MiB"},
        {"samples past the file's end", [](std::vector<uint8_t> p) { return withU32(p, 12, 0x7FFFFFF0); },
         "header is damaged"},
        {"samples that are no whole frames", [](std::vector<uint8_t> p) { return withU32(p, 12, 2 * 3000 * 2 - 2); },
         "header is damaged"},
        {"three channels", [](std::vector<uint8_t> p) { return p[16] = 3, p; }, "header is damaged"},
        {"kept bytes cut short", [](std::vector<uint8_t> p) { return p.resize(30), p; }, "is cut short"},
        {"the last byte cut off", [](std::vector<uint8_t> p) { return p.pop_back(), p; }, "samples are damaged"},
        {"a byte too many", [](std::vector<uint8_t> p) { return p.push_back(0), p; }, "goes on after its samples"},
        {"a stream of ones", [](std::vector<uint8_t> p) { return std::fill(p.begin() + 100, p.end(), 0xFF), p; },
         "samples are damaged"},
    };
    for (const DamageCase& damage : cases) {
        // Fresh for each case, so a reason left by the one before cannot satisfy the check.
        std::vector<uint8_t> file;
        std::string reason;
        EXPECT_FALSE(unpackSound(damage.damage(packed), file, reason)) << damage.what;
        EXPECT_NE(reason.find(damage.reason), std::string::npos) << damage.what << ": " << reason;
    }
}

}  // namespace
}  // namespace qv
