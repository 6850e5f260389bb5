#include <gtest/gtest.h>

#include "gfx/image_archive.h"
#include "support/fixture_archive.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

using test::FixtureImage;

class ImageArchiveTest : public ::testing::Test {
protected:
    ImageArchive load(const std::vector<unsigned char>& bytes) {
        test::writeFile(dir.file("a.egf"), bytes);
        return ImageArchive(dir.file("a.egf"));
    }
    test::TempDir dir;
};

TEST_F(ImageArchiveTest, RecordsOutOfOrderAreIndexedByUnsignedIdWithTheirOffsets) {
    const std::vector<FixtureImage> images = {
        {0x80000000u, 3, 1},           // id at 2^31 sorts after every smaller id
        {7, 32, 20, -3, 4, 2},         // 2 frames of 32 x 20: 24 + 2560 bytes
        {0xFFFFFFFFu, 1, 2},
        {5, 1, 1},
    };
    ImageArchive archive = load(test::archiveBytes(images));
    ASSERT_TRUE(archive.usable()) << archive.fault();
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
    EXPECT_EQ(archive.find(6), nullptr);
    EXPECT_EQ(archive.find(0), nullptr);
}

TEST_F(ImageArchiveTest, EmptyArchiveLoadsWithNoImages) {
    ImageArchive archive = load(test::archiveBytes({}));
    EXPECT_TRUE(archive.usable());
    EXPECT_EQ(archive.entryCount, 0u);
    EXPECT_EQ(archive.find(1), nullptr);
}

TEST_F(ImageArchiveTest, TrailingBytesBehindTheLastRecordAreIgnored) {
    std::vector<unsigned char> bytes = test::archiveBytes({{1, 2, 2}});
    bytes.insert(bytes.end(), {1, 2, 3});
    EXPECT_TRUE(load(bytes).usable());
}

TEST_F(ImageArchiveTest, BrokenArchivesAreRejectedWithAReason) {
    const std::vector<unsigned char> good = test::archiveBytes({{1, 4, 4}, {2, 8, 2, 0, 0, 3}});
    auto withU32At = [&](size_t offset, uint32_t value) {
        std::vector<unsigned char> bytes = good;
        for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
        return bytes;
    };
    const size_t second = 4 + 24 + 4 * 4 * 2;
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* reason;
    } cases[] = {
        {"empty file", {}, "too short"},
        {"count cut short", {1, 0}, "too short"},
        {"truncated header", std::vector<unsigned char>(good.begin(), good.begin() + second + 10), "truncated header"},
        {"truncated pixels", std::vector<unsigned char>(good.begin(), good.end() - 1), "runs past the end"},
        {"huge count", withU32At(0, 0xFFFFFFFFu), "cannot fit"},
        {"count one too many", withU32At(0, 3), "truncated header"},
        {"zero frames", withU32At(second + 20, 0), "0 frames"},
        {"overflowing size", withU32At(second + 4, 0x80000000u), "impossible size"},
        {"32-bit product wraps to a small value", withU32At(second + 20, 0x40000000u), "impossible size"},
        {"width times height past the file", withU32At(4 + 8, 4000), "runs past the end"},
    };
    for (const auto& c : cases) {
        ImageArchive archive = load(c.bytes);
        EXPECT_FALSE(archive.usable()) << c.name;
        EXPECT_NE(archive.fault().find(c.reason), std::string::npos) << c.name << ": " << archive.fault();
        EXPECT_EQ(archive.entryCount, 0u) << c.name;
        EXPECT_EQ(archive.find(1), nullptr) << c.name;
    }
}

TEST_F(ImageArchiveTest, MissingFileIsReportedAsUnopenable) {
    ImageArchive archive(dir.file("absent.egf"));
    EXPECT_FALSE(archive.usable());
    EXPECT_NE(archive.fault().find("No such file"), std::string::npos) << archive.fault();
}

TEST_F(ImageArchiveTest, CheckNamesTheFirstMissingRequiredImage) {
    std::vector<FixtureImage> images = test::completeFixture();
    imageArchive = load(test::archiveBytes(images));
    EXPECT_EQ(checkImageArchive(), "");

    std::erase_if(images, [](const FixtureImage& image) { return image.id == 302; });
    imageArchive = load(test::archiveBytes(images));
    EXPECT_EQ(checkImageArchive(), "image 302 missing");

    imageArchive = load({1, 0});
    EXPECT_NE(checkImageArchive().find("too short"), std::string::npos);
    imageArchive = ImageArchive();
}

TEST_F(ImageArchiveTest, DestructionReleasesUploadedSurfacesAndEmptiesTheIndex) {
    imageArchive = load(test::archiveBytes({{1, 2, 2, 0, 0, 3}}));
    ImageEntry* entry = findImage(1);
    ASSERT_NE(entry, nullptr);
    for (int i = 0; i < 3; ++i) entry->frameSurfaces.push_back(Surface::create(2, 2));
    entry->uploaded = 1;
    imageArchive = ImageArchive();  // the old index is released here; LeakSanitizer sees the rest
    EXPECT_EQ(imageArchive.entryCount, 0u);
    EXPECT_TRUE(imageArchive.entries.empty());
}

}  // namespace
}  // namespace qv
