#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "support/fixture_archive.h"
#include "support/special_files.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace qv {
namespace {

TEST(PosixFiles, ARegularFileOpensThroughLinks) {
    test::TempDir dir;
    test::writeFile(dir.file("data"), {1, 2, 3, 4, 5});
    std::filesystem::create_symlink("data", dir.file("link"));
    Folder folder;
    std::string reason;
    ASSERT_TRUE(Folder::open(dir.path(), folder, reason)) << reason;
    ReadableFile file;
    ASSERT_TRUE(file.open(folder, "link", reason)) << reason;
    EXPECT_EQ(file.size(), 5u);
}

TEST(PosixFiles, AReadThatFailsGivesTheSystemsReason) {
    // A regular file by its mode, whose first bytes (the process's page 0) cannot be read.
    ReadableFile file;
    std::string reason;
    ASSERT_TRUE(file.open(Folder(), "/proc/self/mem", reason)) << reason;
    uint8_t bytes[8];
    size_t got = 99;
    EXPECT_FALSE(file.read(bytes, got, reason));
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(reason, "Input/output error");
}

TEST(PosixFiles, AnythingButARegularFileIsRefusedWithoutBlockingAndNamed) {
    test::TempDir dir;
    for (const test::SpecialFile& special : test::specialFiles()) {
        const std::string path = dir.file(special.name);
        test::makeSpecial(path, special.kind);
        ReadableFile file;
        std::string reason;
        EXPECT_FALSE(file.open(Folder(), path, reason)) << special.name;
        EXPECT_FALSE(file.isOpen()) << special.name;
        EXPECT_EQ(reason, special.fault) << special.name;
        const OpenFailure expected = special.kind == test::Special::danglingLink ? OpenFailure::danglingLink
                                                                                  : OpenFailure::other;
        EXPECT_EQ(file.failure(), expected) << special.name;
        EXPECT_EQ(nameIsFree(Folder(), path), false) << special.name;
    }
}

TEST(PosixFiles, AFileThatMayNotBeReadGivesTheSystemsReason) {
    test::TempDir dir;
    chmod(dir.path().c_str(), 0755);
    test::writeFile(dir.file("secret"), {1});
    chmod(dir.file("secret").c_str(), 0);
    EXPECT_TRUE(test::asUnprivilegedUser([&] {
        ReadableFile file;
        std::string reason;
        return !file.open(Folder(), dir.file("secret"), reason) && file.failure() == OpenFailure::other &&
               reason == "Permission denied";
    }));
}

}  // namespace
}  // namespace qv
