/*
 * Builds archive files byte by byte, loads them from a temporary directory and checks the index
 * that results. A file is a 4-byte record count followed by records, each a 24-byte header and
 * then two bytes per pixel for all its frames. Good files must give entries sorted by id with
 * correct offsets, while damaged ones must give a reason and an empty index. The last tests check
 * the list of images the game needs and the release of surfaces through the global archive.
 */
#include "gfx/image_archive.h"

#include <gtest/gtest.h>

#include <string>

#include "gfx/image_ids.h"
#include "support/fixture_archive.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

using test::FixtureImage;

class ImageArchiveTest : public ::testing::Test {
protected:
    // Each call overwrites the same file, so a test can load one case after another.
    ImageArchive load(const std::vector<unsigned char>& bytes) {
        test::writeFile(dir.file("a.egf"), bytes);
        return ImageArchive(dir.file("a.egf"));
    }
    test::TempDir dir;
};

TEST_F(ImageArchiveTest, RecordsOutOfOrderAreIndexedByUnsignedIdWithTheirOffsets) {
    const std::vector<FixtureImage> images = {
        {0x80000000u, 3, 1},  // id at 2^31 sorts after every smaller id
        {7, 32, 20, -3, 4, 2},  // 2 frames of 32 x 20: 24 + 2560 bytes
        {0xFFFFFFFFu, 1, 2},
        {5, 1, 1},
    };
    // The second record starts at 4 + 24 + 3 * 1 * 2 = 34 and the third at 34 + 24 + 2560 = 2618,
    // where 2560 is 32 * 20 pixels * 2 frames * 2 bytes. Comparing ids as signed numbers would put
    // 0x80000000 first instead of third.
    ImageArchive archive = load(test::archiveBytes(images));
    std::string reason;
    ASSERT_TRUE(archive.usable(reason)) << reason;
    ASSERT_EQ(archive.entryCount, 4u);
    std::vector<uint32_t> ids;
    for (const ImageEntry& entry : archive.entries) ids.push_back(entry.id);
    EXPECT_EQ(ids, (std::vector<uint32_t>{5, 7, 0x80000000u, 0xFFFFFFFFu}));

    EXPECT_EQ(archive.find(0x80000000u)->headerOffset, 4u);  // the first record
    const ImageEntry* seven = archive.find(7);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->headerOffset, 4u + 24 + 3 * 1 * 2);
    EXPECT_EQ(archive.find(0xFFFFFFFFu)->headerOffset, seven->headerOffset + 24 + 2560);
    EXPECT_EQ(seven->width, 32u);
    EXPECT_EQ(seven->height, 20u);
    EXPECT_EQ(seven->hotX, -3);
    EXPECT_EQ(seven->hotY, 4);
    EXPECT_EQ(seven->frameCount, 2u);
    EXPECT_EQ(seven->uploaded, 0u);  // looking up never uploads
    // One id falls between two held ids and the other below the smallest, so a search that returns
    // the nearest entry would fail.
    EXPECT_EQ(archive.find(6), nullptr);
    EXPECT_EQ(archive.find(0), nullptr);
}

TEST_F(ImageArchiveTest, EmptyArchiveLoadsWithNoImages) {
    ImageArchive archive = load(test::archiveBytes({}));
    std::string reason;
    // A rejected archive also has no entries; usable is what tells a valid empty one apart.
    EXPECT_TRUE(archive.usable(reason)) << reason;
    EXPECT_EQ(archive.entryCount, 0u);
    EXPECT_EQ(archive.find(1), nullptr);
}

TEST_F(ImageArchiveTest, TrailingBytesBehindTheLastRecordAreIgnored) {
    std::vector<unsigned char> bytes = test::archiveBytes({{1, 2, 2}});
    // The record count decides where reading ends, not the end of the file.
    bytes.insert(bytes.end(), {1, 2, 3});
    std::string reason;
    EXPECT_TRUE(load(bytes).usable(reason)) << reason;
}

// The bytes of good with the 32-bit little-endian fields at the given offsets replaced.
std::vector<unsigned char> withFields(std::vector<unsigned char> bytes,
                                      std::initializer_list<std::pair<size_t, uint32_t>> fields) {
    // The low byte goes first: 4000 is 0x0FA0 and becomes A0 0F 00 00. The vector is passed by
    // value, so the caller's good bytes stay intact for the next case.
    for (const auto& [offset, value] : fields)
        for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<unsigned char>(value >> (8 * i));
    return bytes;
}

TEST_F(ImageArchiveTest, BrokenArchivesAreRejectedWithAReason) {
    const std::vector<unsigned char> good = test::archiveBytes({{1, 4, 4}, {2, 8, 2, 0, 0, 3}});
    // The second record begins at 4 + 24 + 32 = 60. Within a header the width is at offset 4, the
    // height at 8 and the frame count at 20; the whole file is 60 + 24 + 96 = 180 bytes.
    const size_t second = 4 + 24 + 4 * 4 * 2;
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
        // A height of 4000 asks for 4 * 4000 * 2 = 32000 bytes of a 180-byte file. With 0x40000000
        // frames, 8 * 2 * 2^30 * 2 is 2^35, which is 0 in 32 bits and would pass an unguarded
        // check.
        const char* reason;
    } cases[] = {
        {"empty file", {}, "too short"},
        {"count cut short", {1, 0}, "too short"},
        {"truncated header", std::vector<unsigned char>(good.begin(), good.begin() + second + 10), "truncated header"},
        {"truncated pixels", std::vector<unsigned char>(good.begin(), good.end() - 1), "runs past the end"},
        {"huge count", withFields(good, {{0, 0xFFFFFFFFu}}), "cannot fit"},
        {"count one too many", withFields(good, {{0, 3}}), "truncated header"},
        {"zero frames", withFields(good, {{second + 20, 0}}), "0 frames"},
        {"width times height past the file", withFields(good, {{4 + 8, 4000}}), "runs past the end"},
        {"32-bit product wraps to a small value", withFields(good, {{second + 20, 0x40000000u}}), "runs past the end"},
        // 2^31 x 2^31 pixels x 4 frames x 2 bytes is 2^65, which a 64-bit product wraps to 0.
        {"64-bit product wraps to 0",
         withFields(good, {{second + 4, 0x80000000u}, {second + 8, 0x80000000u}, {second + 20, 4}}),
         "runs past the end"},
    };
    for (const auto& c : cases) {
        ImageArchive archive = load(c.bytes);
        std::string reason;
        EXPECT_FALSE(archive.usable(reason)) << c.name;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
        // Several cases break just the second record, yet the intact first one must not stay
        // findable.
        EXPECT_EQ(archive.entryCount, 0u) << c.name;
        EXPECT_EQ(archive.find(1), nullptr) << c.name;
    }
}

TEST_F(ImageArchiveTest, AnySizeTheFileHoldsIsAccepted) {
    const struct {
        const char* name;
        FixtureImage image;
    } cases[] = {
        {"wider than any screen", {1, 70000, 1}},
        {"taller than any screen", {1, 1, 70000}},
        {"thousands of frames", {1, 1, 1, 0, 0, 5000}},
        {"no pixels at all, however many frames", {1, 0x80000000u, 0, 0, 0, 0xFFFFFFFFu}},
    };
    for (const auto& c : cases) {
        // The small second record is found just when the size computed for the first one's pixels
        // is right.
        ImageArchive archive = load(test::archiveBytes({c.image, {2, 3, 3}}));
        std::string reason;
        ASSERT_TRUE(archive.usable(reason)) << c.name << ": " << reason;
        EXPECT_EQ(archive.find(1)->width, c.image.width) << c.name;
        EXPECT_EQ(archive.find(1)->frameCount, c.image.frames) << c.name;
        EXPECT_NE(archive.find(2), nullptr) << c.name << ": the next record follows the pixels";
    }
}

TEST_F(ImageArchiveTest, OfRecordsSharingAnIdTheLaterInTheFileWins) {
    ImageArchive archive = load(test::archiveBytes({{5, 1, 1}, {9, 7, 7}, {5, 2, 1}, {3, 1, 1}, {5, 3, 1}}));
    std::string reason;
    ASSERT_TRUE(archive.usable(reason)) << reason;
    // Duplicates stay in the index and count as entries; the lookup picks among them, here the
    // third record with id 5, of width 3.
    EXPECT_EQ(archive.entryCount, 5u);
    EXPECT_EQ(archive.find(5)->width, 3u);
    EXPECT_EQ(archive.find(3)->width, 1u);
    EXPECT_EQ(archive.find(9)->width, 7u);
}

TEST_F(ImageArchiveTest, MissingFileIsReportedAsUnopenable) {
    ImageArchive archive(dir.file("absent.egf"));
    std::string reason;
    EXPECT_FALSE(archive.usable(reason));
    EXPECT_NE(reason.find("No such file"), std::string::npos) << reason;
}

TEST_F(ImageArchiveTest, HoldsAllNamesTheFirstIdItLacks) {
    const ImageArchive archive = load(test::archiveBytes({{9, 1, 1}, {0x80000000u, 1, 1}, {5, 1, 1}, {7, 1, 1}}));
    const struct {
        std::vector<uint32_t> ids;
        const char* reason;  // "" when all are held
    } cases[] = {
        {{}, ""},
        {{5, 7, 9, 0x80000000u}, ""},
        {{9, 5}, ""},
        {{5, 6, 8}, "image 6 missing"},
        {{0}, "image 0 missing"},
        {{5, 0x80000001u}, "image 2147483649 missing"},
    };
    for (const auto& c : cases) {
        std::string reason;
        const bool held = archive.holdsAll(c.ids, reason);
        EXPECT_EQ(held, std::string(c.reason).empty()) << c.reason;
        // When all ids are held, the reason has to stay empty.
        EXPECT_EQ(reason, c.reason);
    }
}

TEST_F(ImageArchiveTest, TheCompleteFixtureHoldsEveryImageOfTheGame) {
    std::vector<FixtureImage> images = test::completeFixture();
    std::string reason;
    EXPECT_TRUE(load(test::archiveBytes(images)).holdsAll(gameImages, reason)) << reason;

    // Taking out a single image shows that the required list really includes it and that the
    // message names it.
    std::erase_if(images, [](const FixtureImage& image) { return image.id == lifeIconImage; });
    EXPECT_FALSE(load(test::archiveBytes(images)).holdsAll(gameImages, reason));
    EXPECT_EQ(reason, "image " + std::to_string(lifeIconImage) + " missing");
}

TEST_F(ImageArchiveTest, DestructionReleasesUploadedSurfacesAndEmptiesTheIndex) {
    // The global archive is used because findImage searches that one.
    imageArchive = load(test::archiveBytes({{1, 2, 2, 0, 0, 3}}));
    ImageEntry* entry = findImage(1);
    ASSERT_NE(entry, nullptr);
    // Stands in for an upload: one surface for each of the three frames. The entry belongs to the
    // archive, so the pointer must not be used once the archive is replaced.
    for (int i = 0; i < 3; ++i) entry->frameSurfaces.push_back(Surface::create(2, 2));
    entry->uploaded = 1;
    imageArchive = ImageArchive();  // the old index is released here; LeakSanitizer sees the rest
    EXPECT_EQ(imageArchive.entryCount, 0u);
    EXPECT_TRUE(imageArchive.entries.empty());
}

}  // namespace
}  // namespace qv
