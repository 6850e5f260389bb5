/*
 * Checks that what the asset builder writes is what the game can read. Archives and sounds go
 * through the builder's writer and back through the game's own loader, with the values expected
 * after conversion worked out by hand or recomputed. The Windows icon is decoded field by field
 * with fieldAt instead. The last test rebuilds the archive and the sounds from the assets folder
 * and compares them with the files in the built game's folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "gfx/image_archive.h"
#include "platform/audio/wav_reader.h"
#include "support/fixture_archive.h"
#include "support/temp_dir.h"
#include "tools/asset_builder/archive_writer.h"
#include "tools/asset_builder/game_images.h"
#include "tools/asset_builder/game_sounds.h"
#include "tools/asset_builder/wav_writer.h"
#include "tools/asset_builder/windows_icon.h"

namespace qv {
namespace {

TEST(ArchiveWriterTest, TheGamesLoaderReadsWhatItWrites) {
    Canvas still(3, 2);
    still.set(0, 0, rgb(255, 0, 0));
    still.set(1, 0, rgb(0, 0, 0));  // opaque black must not turn transparent
    Canvas moving(1, 1);
    moving.set(0, 0, rgb(0, 255, 0));
    Canvas movingNext(1, 1);
    movingNext.set(0, 0, rgb(0, 0, 255));

    test::TempDir dir;
    // Id 9 is written before id 2, so find() has to go by id and not by place or order.
    const std::vector<uint8_t> bytes = archiveFileBytes({{9, {still}}, {2, {moving, movingNext}}});
    test::writeFile(dir.file("a.egf"), {bytes.begin(), bytes.end()});
    ImageArchive archive(dir.file("a.egf"));
    std::string reason;
    ASSERT_TRUE(archive.usable(reason)) << reason;

    const ImageEntry* nine = archive.find(9);
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->width, 3u);
    EXPECT_EQ(nine->height, 2u);
    EXPECT_EQ(nine->frameCount, 1u);
    EXPECT_EQ(archive.find(2)->frameCount, 2u);
    // Takes a byte offset, low byte first; neighbouring pixels are therefore 2 apart.
    auto pixelAt = [&](size_t offset) { return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8); };
    const size_t ninePixels = nine->headerOffset + imageHeaderSize;
    // Pixels are packed as 5 bits red, 6 green, 5 blue: full red is 31 << 11 = 0xF800. Because 0
    // means transparent, opaque black has to be stored as another value, nearBlack565.
    EXPECT_EQ(pixelAt(ninePixels), 0xF800);
    EXPECT_EQ(pixelAt(ninePixels + 2), nearBlack565);
    EXPECT_EQ(pixelAt(ninePixels + 4), 0);  // never drawn: transparent
    const size_t twoPixels = archive.find(2)->headerOffset + imageHeaderSize;
    EXPECT_EQ(pixelAt(twoPixels), 0x07E0);
    // The frames of one image follow each other without a second header: the first is a single
    // pixel, so the next starts 2 bytes on.
    EXPECT_EQ(pixelAt(twoPixels + 2), 0x001F);

    // Frames of one image must share a size, here 3 x 2 against 1 x 1, and an image needs at least
    // one frame.
    EXPECT_THROW(archiveFileBytes({{1, {still, moving}}}), std::invalid_argument);
    EXPECT_THROW(archiveFileBytes({{1, {}}}), std::invalid_argument);
}

TEST(WavWriterTest, TheGamesReaderFindsTheSamplesAndTheWholeTuneLoop) {
    // -2.0 lies outside the range on purpose: it must be clamped to -1.0 and come out as -32767,
    // not wrap round. 0.5 gives 16383.5, which rounds to 16384.
    const SoundClip clips[] = {{{0.0, 0.5, -2.0}, true}, {{0.25, 0.0}, false}};
    for (const SoundClip& clip : clips) {
        const std::vector<uint8_t> bytes = wavFileBytes(clip);
        SoundData sound;
        std::string reason;
        ASSERT_TRUE(readWav(bytes, sound, reason)) << reason;
        // Stops here on a wrong length, since the loop below indexes two samples for each frame.
        ASSERT_EQ(sound.frames(), clip.samples.size());
        EXPECT_EQ(sound.looping, clip.loops);
        if (clip.loops) {
            EXPECT_EQ(sound.loopStart, 0u);
            // loopEnd is one past the last frame: 3 for the three-sample tune.
            EXPECT_EQ(sound.loopEnd, clip.samples.size());
        }
        for (size_t i = 0; i < clip.samples.size(); ++i) {
            const int expected = static_cast<int>(std::lround(std::clamp(clip.samples[i], -1.0, 1.0) * 32767));
            EXPECT_EQ(sound.samples[2 * i], expected);  // left
            EXPECT_EQ(sound.samples[2 * i + 1], expected);  // right: mono feeds both
        }
    }
}

// Little-endian fields of a byte buffer, as a reader of the format takes them.
uint32_t fieldAt(const std::vector<uint8_t>& bytes, size_t at, int size) {
    uint32_t value = 0;
    // The bytes 00 01 give 0 + (1 << 8) = 256. size may be at most 4, the width of value; at()
    // throws on an offset past the end, so a short file fails the test.
    for (int i = 0; i < size; ++i) value |= uint32_t{bytes.at(at + i)} << (8 * i);
    return value;
}

TEST(WindowsIconTest, HoldsTheWindowsSizesBottomRowFirstWith256WrittenAsNought) {
    const auto iconOf = [](int size) {
        GameIcon icon{size, Canvas(size, size)};
        icon.picture.fillRect(0, 0, size, size, rgb(10, 20, 30));
        // One odd pixel in a plain picture shows which way up the rows are stored.
        icon.picture.set(0, 0, rgb(200, 100, 50));  // the top left corner
        return icon;
    };
    const std::vector<uint8_t> file = windowsIconBytes({iconOf(16), iconOf(128), iconOf(256)});
    ASSERT_EQ(fieldAt(file, 2, 2), 1u) << "an icon, not a cursor";
    ASSERT_EQ(fieldAt(file, 4, 2), 2u) << "128 is no size Windows' icons carry";
    const struct {
        int size;
        uint32_t sizeByte;
    } entries[] = {{16, 16}, {256, 0}};
    for (size_t entry = 0; entry < 2; ++entry) {
        // A 6-byte header comes before 16-byte entries, so they start at 6 and 22.
        const size_t directory = 6 + 16 * entry;
        const int size = entries[entry].size;
        SCOPED_TRACE(size);
        // Width and height have one byte each, where 256 does not fit and is written as 0.
        EXPECT_EQ(fieldAt(file, directory, 1), entries[entry].sizeByte);
        EXPECT_EQ(fieldAt(file, directory + 1, 1), entries[entry].sizeByte);
        EXPECT_EQ(fieldAt(file, directory + 6, 2), 32u);
        const uint32_t bytes = fieldAt(file, directory + 8, 4);
        const uint32_t offset = fieldAt(file, directory + 12, 4);
        // The mask has one bit a pixel, each row padded to 4 bytes: 4 * 16 = 64 bytes for size 16,
        // 32 * 256 = 8192 for size 256. With header and colours, size 16 takes 40 + 1024 + 64 =
        // 1128.
        const uint32_t maskBytes = static_cast<uint32_t>((size + 31) / 32 * 4 * size);
        ASSERT_EQ(bytes, 40 + static_cast<uint32_t>(size * size * 4) + maskBytes);
        ASSERT_LE(offset + bytes, file.size());
        EXPECT_EQ(fieldAt(file, offset + 8, 4), static_cast<uint32_t>(2 * size)) << "colour and mask rows";
        // The picture's top row is the bitmap's last: its first pixel, blue, green, red, alpha.
        const size_t topLeft = offset + 40 + static_cast<size_t>(size - 1) * size * 4;
        // Read low byte first, the stored bytes 50, 100, 200, 255 become 0xFFC86432. For size 16
        // they lie 40 + 15 * 64 = 1000 bytes into the image.
        EXPECT_EQ(fieldAt(file, topLeft, 4), 0xFFC86432u);
        EXPECT_EQ(fieldAt(file, offset + 40, 4), 0xFF0A141Eu) << "the bottom row comes first";
    }
}

// The files in the game's folder are exactly what the sources make now: the build is
// reproducible and the folder is not stale.
TEST(BuiltDataTest, RebuildingFromTheSourcesGivesTheSameBytes) {
    const std::string assets = QUORVALEN_SOURCE_DIR "/assets";
    const std::string bin = QUORVALEN_BIN_DIR;
    const std::vector<uint8_t> archive = archiveFileBytes(buildGameImages(assets));
    EXPECT_TRUE(archive == test::readFile(bin + "/quorvalen.egf")) << "quorvalen.egf differs";
    for (const GameSound& sound : buildGameSounds(assets)) {
        const std::vector<unsigned char> built = test::readFile(bin + "/" + sound.fileName);
        // Given both ends, std::equal also compares the lengths, so a missing or longer tail
        // counts as a difference.
        EXPECT_TRUE(std::equal(sound.bytes.begin(), sound.bytes.end(), built.begin(), built.end()))
            << sound.fileName << " differs";
    }
}

}  // namespace
}  // namespace qv
