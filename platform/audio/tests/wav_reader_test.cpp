/*
 * Feeds WAV files, mostly built in memory, to the reader and checks the samples, loop points and
 * refusal reasons that come back. Two parameterised suites carry the bulk: one table pairs
 * well-formed files with the exact output expected, the other pairs faulty files with a phrase
 * from the reason. Small helpers take a good file's bytes by value and bend the copy, so the
 * shared constants stay unchanged between cases. Two plain tests at the end cover truncation at
 * each length and reading from disk.
 */
#include "platform/audio/wav_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "support/wav_fixture.h"
#include "support/fixture_archive.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

using test::FixtureChunk;
using test::formatChunk;
using test::rawDataChunk;
using test::riffBytes;
using test::samplerChunk;

std::vector<uint8_t> floatBytes(const std::vector<float>& values) {
    std::vector<uint8_t> bytes(values.size() * 4);
    std::memcpy(bytes.data(), values.data(), bytes.size());  // the test machine is little-endian, like WAV
    return bytes;
}

// A format chunk in the extensible layout, whose real format tag sits in its sub-format GUID.
FixtureChunk extensibleFormatChunk(uint16_t subFormat, uint16_t channels, uint32_t rate, uint16_t bits) {
    // The tag 0xFFFE makes the reader look for the real tag further on, at byte 24 of the chunk.
    // The plain format fields fill 16 bytes and the first eight bytes of the extension lead up to
    // it, so subFormat lands exactly there, low byte first.
    FixtureChunk chunk = formatChunk(0xFFFE, channels, rate, bits);
    const std::vector<uint8_t> extension{22,
                                         0,
                                         static_cast<uint8_t>(bits),
                                         0,
                                         3,
                                         0,
                                         0,
                                         0,
                                         static_cast<uint8_t>(subFormat),
                                         static_cast<uint8_t>(subFormat >> 8)};
    chunk.body.insert(chunk.body.end(), extension.begin(), extension.end());
    // The reader refuses an extensible chunk below 40 bytes, so the padding is needed even though
    // it looks no further into the GUID than the tag.
    chunk.body.resize(40, 0);  // rest of the GUID
    return chunk;
}

std::vector<uint8_t> withTrailingBytes(std::vector<uint8_t> bytes) {
    // The size in the RIFF header is left as it was, so these seven bytes lie outside the RIFF.
    bytes.insert(bytes.end(), {'j', 'u', 'n', 'k', 1, 2, 3});
    return bytes;
}

// One well-formed file and what reading it must give. The loop points are output frames with
// loopEnd exclusive, and they are compared only when looping is true.
struct GoodFile {
    const char* name;
    std::vector<uint8_t> bytes;
    std::vector<int16_t> samples;  // expected interleaved stereo at 44.1 kHz
    bool looping = false;
    size_t loopStart = 0;
    size_t loopEnd = 0;
};

// GoogleTest finds this by argument lookup and prints the short name for a failing case; without
// it the parameter would be shown as a raw dump.
void PrintTo(const GoodFile& file, std::ostream* out) { *out << file.name; }

class GoodWav : public testing::TestWithParam<GoodFile> {};

TEST_P(GoodWav, LoadsAsStereoAtTheOutputRate) {
    const GoodFile& file = GetParam();
    SoundData sound;
    std::string reason;
    // ASSERT stops here on a refusal, since comparing the samples of a sound that was not loaded
    // would only add noise to the reason.
    ASSERT_TRUE(readWav(file.bytes, sound, reason)) << reason;
    EXPECT_EQ(sound.samples, file.samples);
    EXPECT_EQ(sound.looping, file.looping);
    if (file.looping) {
        EXPECT_EQ(sound.loopStart, file.loopStart);
        EXPECT_EQ(sound.loopEnd, file.loopEnd);
    }
}

// Four stereo frames with the right side mirroring the left, so swapped channels or a shifted
// frame show up. It must stay above goodData, which is built from it during start-up in order of
// definition.
const std::vector<int16_t> stereoRamp{10, -10, 20, -20, 30, -30, 40, -40};

// Each case isolates one feature of the format. Loop ends are inclusive in the file and exclusive
// in the result, so points 1 and 2 become 1 and 3. Unsigned 8-bit samples are centred on 128 and
// scaled by 256: 0xFF gives (255 - 128) * 256 = 32512 and 0x00 gives -32768. Floats scale by
// 32767, so 0.5 rounds to 16384 and -1.0 gives -32767. In the partial-frame case five bytes hold
// one four-byte frame, and the ninth-valued byte left over is dropped. The names become parts of
// test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Files, GoodWav,
    testing::Values(
        GoodFile{"stereo16", test::wavBytes(stereoRamp), stereoRamp},
        GoodFile{"mono16FeedsBothSides", test::wavBytes({100, -200}, 1), {100, 100, -200, -200}},
        GoodFile{"loopInclusiveEnd", test::wavBytes(stereoRamp, 2, 44100, test::LoopPoints{1, 2}), stereoRamp, true, 1,
                 3},
        GoodFile{"samplerBeforeData",
                 riffBytes({formatChunk(1, 2, 44100, 16), samplerChunk(0, 3), test::dataChunk(stereoRamp)}), stereoRamp,
                 true, 0, 4},
        GoodFile{"oddChunkWithPadBeforeFormat",
                 riffBytes({{"LIST", {'a', 'b', 'c'}}, formatChunk(1, 2, 44100, 16), test::dataChunk(stereoRamp)}),
                 stereoRamp},
        // Three 8-bit samples make an odd data chunk; the loop after it is found past the pad byte.
        GoodFile{"unsigned8BitWithPadThenLoop",
                 riffBytes({formatChunk(1, 1, 44100, 8), rawDataChunk({0x80, 0xFF, 0x00}), samplerChunk(1, 2)}),
                 {0, 0, 32512, 32512, -32768, -32768},
                 true,
                 1,
                 3},
        GoodFile{"oddLastChunkWithoutPad",
                 riffBytes({formatChunk(1, 1, 44100, 8), {"data", {0x81}, {}, false}}),
                 {256, 256}},
        GoodFile{"float32ClampedAndNanSilent",
                 riffBytes({formatChunk(3, 1, 44100, 32), rawDataChunk(floatBytes({0.5f, -1.0f, 2.0f, NAN}))}),
                 {16384, 16384, -32767, -32767, 32767, 32767, 0, 0}},
        GoodFile{"fourChannelsKeepFrontPair", test::wavBytes({1, 2, 3, 4, 5, 6, 7, 8}, 4), {1, 2, 5, 6}},
        GoodFile{"extensiblePcm", riffBytes({extensibleFormatChunk(1, 2, 44100, 16), test::dataChunk(stereoRamp)}),
                 stereoRamp},
        // Half the rate: every second output frame lies halfway between two source frames; the
        // last one holds, and the loop's points double.
        GoodFile{"resampledLoop",
                 test::wavBytes({0, 1000, 2000}, 1, 22050, test::LoopPoints{1, 2}),
                 {0, 0, 500, 500, 1000, 1000, 1500, 1500, 2000, 2000, 2000, 2000},
                 true,
                 2,
                 6},
        GoodFile{"partialLastFrameDropped",
                 riffBytes({formatChunk(1, 2, 44100, 16), rawDataChunk({1, 0, 2, 0, 9})}),
                 {1, 2}},
        GoodFile{"bytesAfterTheRiffIgnored", withTrailingBytes(test::wavBytes(stereoRamp)), stereoRamp},
        GoodFile{"samplerWithoutLoops",
                 riffBytes({formatChunk(1, 2, 44100, 16), test::dataChunk(stereoRamp), samplerChunk(0, 0, 0)}),
                 stereoRamp}),
    [](const testing::TestParamInfo<GoodFile>& info) { return std::string(info.param.name); });

// One faulty file and the fault it must be refused for. Matching a phrase rather than the whole
// reason leaves the surrounding wording free to change, yet still shows that the intended check
// fired and not an earlier one.
struct BrokenFile {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;  // a phrase the reason must contain
};

void PrintTo(const BrokenFile& file, std::ostream* out) { *out << file.name; }

class BrokenWav : public testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenWav, IsRejectedWithAReason) {
    const BrokenFile& file = GetParam();
    SoundData sound;
    std::string reason;
    EXPECT_FALSE(readWav(file.bytes, sound, reason));
    EXPECT_NE(reason.find(file.reason), std::string::npos) << "reason: " << reason;
}

// Overwrites bytes in place from offset at, without the text's terminating zero. The text must fit
// inside the existing bytes, as the vector is not grown.
std::vector<uint8_t> replaced(std::vector<uint8_t> bytes, size_t at, const char* text) {
    std::memcpy(bytes.data() + at, text, std::strlen(text));
    return bytes;
}

// Meant for a size below the current one; a larger one would append zero bytes instead.
std::vector<uint8_t> cut(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

// Appends the first four bytes of a chunk header and counts them in the RIFF size.
std::vector<uint8_t> withUnfinishedChunk(std::vector<uint8_t> bytes) {
    bytes.insert(bytes.end(), {'s', 'm', 'p', 'l'});
    uint32_t riffSize;
    std::memcpy(&riffSize, bytes.data() + 4, 4);
    // Without this the walk would stop at the old end of the RIFF and ignore the four new bytes as
    // trailing data. Counting them leaves 4 bytes where a chunk header needs 8. The plain memory
    // copies rely on a little-endian machine, as floatBytes does.
    riffSize += 4;
    std::memcpy(bytes.data() + 4, &riffSize, 4);
    return bytes;
}

// The sound halves of the faulty files: pairing a broken chunk with a good one makes sure the
// broken one is what gets refused.
const FixtureChunk goodFormat = formatChunk(1, 2, 44100, 16);
const FixtureChunk goodData = test::dataChunk(stereoRamp);

// Every file carries one fault that the reader's earlier checks let through, so the order of those
// checks matters here. A block size of 3 is wrong because two 16-bit channels take 4 bytes. A data
// size of 0xFFFFFFFF would wrap if it were added to a 32-bit offset. The ramp has four frames, so
// the last valid inclusive loop end is 3 and 4 is refused. The zero-channel case passes its block
// size explicitly, and the channel count is still the fault reported.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenWav,
    testing::Values(
        BrokenFile{"empty", {}, "too short for a RIFF header"},
        BrokenFile{"truncatedRiffHeader", cut(test::wavBytes(stereoRamp), 10), "too short for a RIFF header"},
        BrokenFile{"notRiff", replaced(test::wavBytes(stereoRamp), 0, "RIFX"), "not a RIFF file"},
        BrokenFile{"notWave", replaced(test::wavBytes(stereoRamp), 8, "AVI "), "not a WAVE file"},
        BrokenFile{"riffSizeTooSmall", riffBytes({goodFormat, goodData}, 2), "RIFF size too small"},
        BrokenFile{"riffSizeLies", riffBytes({goodFormat, goodData}, 4000), "RIFF size runs past the end"},
        BrokenFile{"dataSizeLies", riffBytes({goodFormat, {"data", {1, 2, 3, 4}, 0x7FFFFFF0}}),
                   "'data' chunk runs past the end"},
        BrokenFile{"dataSizeAtMaximum", riffBytes({goodFormat, {"data", {1, 2, 3, 4}, 0xFFFFFFFF}}),
                   "'data' chunk runs past the end"},
        BrokenFile{"truncatedChunkHeader", withUnfinishedChunk(riffBytes({goodFormat, goodData})),
                   "truncated chunk header"},
        BrokenFile{"noFormat", riffBytes({goodData}), "no 'fmt ' chunk"},
        BrokenFile{"noData", riffBytes({goodFormat}), "no 'data' chunk"},
        BrokenFile{"shortFormat", riffBytes({{"fmt ", std::vector<uint8_t>(14, 1)}, goodData}),
                   "'fmt ' chunk too short"},
        BrokenFile{"shortExtensible", riffBytes({formatChunk(0xFFFE, 2, 44100, 16), goodData}), "extension"},
        BrokenFile{"adpcm", riffBytes({formatChunk(2, 2, 44100, 4, 4), goodData}), "unsupported sample format 2"},
        BrokenFile{"extensibleFloat64", riffBytes({extensibleFormatChunk(3, 1, 44100, 64), goodData}),
                   "unsupported 64-bit"},
        BrokenFile{"pcm24", riffBytes({formatChunk(1, 2, 44100, 24), goodData}), "unsupported 24-bit"},
        BrokenFile{"noChannels", riffBytes({formatChunk(1, 0, 44100, 16, 4), goodData}), "channel count 0"},
        BrokenFile{"rateZero", riffBytes({formatChunk(1, 2, 0, 16), goodData}), "sample rate 0 Hz"},
        BrokenFile{"blockAlignLies", riffBytes({formatChunk(1, 2, 44100, 16, 3), goodData}), "block size"},
        BrokenFile{"emptyData", riffBytes({goodFormat, rawDataChunk({})}), "no sound data"},
        BrokenFile{"shortSampler", riffBytes({goodFormat, goodData, {"smpl", std::vector<uint8_t>(20)}}),
                   "'smpl' chunk too short"},
        BrokenFile{"loopCountLies", riffBytes({goodFormat, goodData, samplerChunk(0, 1, 2)}),
                   "'smpl' loops run past their chunk"},
        BrokenFile{"loopPastTheEnd", test::wavBytes(stereoRamp, 2, 44100, test::LoopPoints{1, 4}),
                   "loop runs past the end"},
        BrokenFile{"loopBackwards", test::wavBytes(stereoRamp, 2, 44100, test::LoopPoints{3, 2}),
                   "loop ends before it starts"}),
    [](const testing::TestParamInfo<BrokenFile>& info) { return std::string(info.param.name); });

TEST(WavReader, EveryTruncationOfAGoodFileIsRejected) {
    // Holds an odd chunk that needs a pad byte as well as format, data and loop, so the cuts fall
    // in each kind of place.
    const std::vector<uint8_t> whole = riffBytes({{"LIST", {'x'}}, goodFormat, goodData, samplerChunk(1, 2)});
    // The full length is left out because that file is valid. A prefix under 12 bytes lacks the
    // RIFF header, and a longer one ends before the RIFF size says it should.
    for (size_t size = 0; size < whole.size(); ++size) {
        // A copy of exactly size bytes, so the address sanitizer sees any read past it.
        const std::vector<uint8_t> prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        SoundData sound;
        std::string reason;
        EXPECT_FALSE(readWav(prefix, sound, reason)) << size << " bytes";
        EXPECT_FALSE(reason.empty()) << size << " bytes";
    }
}

TEST(WavReader, FilesAreReadOnlyWhenRegularAndOfASaneSize) {
    test::TempDir dir;
    SoundData sound;
    std::string reason;
    const std::vector<uint8_t> bytes = test::wavBytes(stereoRamp, 2, 44100, test::LoopPoints{0, 3});
    test::writeFile(dir.file("good.sgt"), std::vector<unsigned char>(bytes.begin(), bytes.end()));
    // Must succeed for the rest to mean anything: the last check compares against the sound loaded
    // here, after two refusals have been given the same object.
    ASSERT_TRUE(loadWavFile(dir.file("good.sgt"), sound, reason)) << reason;
    EXPECT_EQ(sound.samples, stereoRamp);
    EXPECT_TRUE(sound.looping);

    EXPECT_FALSE(loadWavFile(dir.file("absent.sgt"), sound, reason));
    EXPECT_EQ(reason, "No such file or directory");
    // Sparse, so the test writes nothing: its length alone refuses it, before any byte is read.
    test::writeFile(dir.file("huge.sgt"), std::vector<unsigned char>(bytes.begin(), bytes.end()));
    // One byte over the limit, 67108864 + 1, which also pins the limit itself as the largest size
    // allowed.
    std::filesystem::resize_file(dir.file("huge.sgt"), (uint64_t{64} << 20) + 1);
    EXPECT_FALSE(loadWavFile(dir.file("huge.sgt"), sound, reason));
    EXPECT_EQ(reason, "is larger than 64 MiB");
    EXPECT_EQ(sound.samples, stereoRamp) << "a refused file leaves the sound as it was";
}

}  // namespace
}  // namespace qv
