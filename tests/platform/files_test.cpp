/*
 * Covers the file operations that behave alike on every platform: opening, reading and seeking,
 * reading whole files under a size limit, and replacing a file. Each test works in a fresh
 * temporary folder opened as a Folder. What the code under test wrote is checked through separate
 * helpers, so a mistake in its reading cannot hide one in its writing.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/fixture_archive.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

using Bytes = std::vector<uint8_t>;

// Members are destroyed in reverse order, so folder goes before the directory it was opened on.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may rely on
        // an open folder.
        ASSERT_TRUE(Folder::open(dir.path(), folder, reason)) << reason;
    }
    Bytes onDisk(const std::string& name) const {
        const std::vector<unsigned char> bytes = test::readFile(dir.file(name));
        return Bytes(bytes.begin(), bytes.end());
    }
    // Counts every entry, whatever its name, so a forgotten temporary file shows up as one too
    // many.
    size_t namesInFolder() const {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir.path()), {}));
    }

    test::TempDir dir;
    Folder folder;
};

TEST_F(FilesTest, AFileInAFolderIsReadFromWhereverItIsAsked) {
    test::writeFile(dir.file("data"), {1, 2, 3, 4, 5, 6, 7});
    ReadableFile file;
    std::string reason;
    ASSERT_TRUE(file.open(folder, "data", reason)) << reason;
    EXPECT_EQ(file.size(), 7u);
    uint8_t bytes[4];
    size_t got = 0;
    ASSERT_TRUE(file.read(bytes, got, reason)) << reason;
    EXPECT_EQ(Bytes(bytes, bytes + got), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(file.position(), 4u);
    // Seeking to 5 skips the byte 6 - 1 = 5 at offset 4; two of the seven bytes are left for a
    // four-byte buffer, so got becomes 2.
    ASSERT_TRUE(file.seek(5));
    ASSERT_TRUE(file.read(bytes, got, reason)) << reason;
    EXPECT_EQ(Bytes(bytes, bytes + got), (Bytes{6, 7})) << "a read at the end delivers what is left";
    file.close();
    EXPECT_FALSE(file.isOpen());
}

TEST_F(FilesTest, ANameThatHoldsNothingIsAbsentAndFree) {
    ReadableFile file;
    std::string reason;
    EXPECT_FALSE(file.open(folder, "absent", reason));
    // The failure kind lets a caller tell a missing file from one that is there but cannot be
    // opened.
    EXPECT_EQ(file.failure(), OpenFailure::absent);
    EXPECT_EQ(reason, "No such file or directory");
    EXPECT_TRUE(nameIsFree(folder, "absent"));
    test::writeFile(dir.file("present"), {1});
    EXPECT_FALSE(nameIsFree(folder, "present"));
}

TEST_F(FilesTest, AWholeFileIsReadUnlessItIsLargerThanAsked) {
    const Bytes bytes(3000, 0x5A);
    test::writeFile(dir.file("data"), std::vector<unsigned char>(bytes.begin(), bytes.end()));
    Bytes read;
    std::string reason;
    // The limit is inclusive: 3000 bytes pass a limit of 3000.
    ASSERT_TRUE(readWholeFile(folder, "data", 3000, read, reason)) << reason;
    EXPECT_EQ(read, bytes);
    Bytes untouched{9};
    // Grows the file to 2,097,153 bytes, one more than the limit passed next.
    std::filesystem::resize_file(dir.file("data"), (uint64_t{2} << 20) + 1);
    EXPECT_FALSE(readWholeFile(folder, "data", uint64_t{2} << 20, untouched, reason));
    EXPECT_EQ(reason, "is larger than 2 MiB");
    // A refused read leaves the caller's buffer as it was.
    EXPECT_EQ(untouched, Bytes{9});
}

TEST_F(FilesTest, AReplacedFileHoldsExactlyTheNewBytesAndNothingElseIsLeft) {
    std::string reason;
    ASSERT_TRUE(replaceFile(folder, "score", Bytes{1, 2, 3, 4, 5, 6}, reason)) << reason;
    EXPECT_EQ(onDisk("score"), (Bytes{1, 2, 3, 4, 5, 6}));
    ASSERT_TRUE(replaceFile(folder, "score", Bytes{7, 8}, reason)) << reason;
    EXPECT_EQ(onDisk("score"), (Bytes{7, 8})) << "shorter bytes leave nothing of the old behind";
    EXPECT_EQ(namesInFolder(), 1u) << "no temporary file is left";
}

TEST_F(FilesTest, AFileInAFolderThatIsGoneCannotBeReplaced) {
    std::string reason;
    // Missing folders are not created on the way to the file.
    EXPECT_FALSE(replaceFile(folder, "gone/score", Bytes{1}, reason));
    EXPECT_EQ(reason, "No such file or directory");
    Folder missing;
    EXPECT_FALSE(Folder::open(dir.file("gone"), missing, reason));
    EXPECT_EQ(reason, "No such file or directory");
}

}  // namespace
}  // namespace qv
