#include "platform/regular_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/fixture_archive.h"
#include "support/special_files.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace qv {
namespace {

TEST(RegularFile, OpensARegularFileThroughLinksAndRelativeToAFolder) {
    test::TempDir dir;
    test::writeFile(dir.file("data"), {1, 2, 3, 4, 5});
    std::filesystem::create_symlink("data", dir.file("link"));
    const int folder = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    for (const char* name : {"data", "link"}) {
        RegularFile file;
        std::string reason;
        ASSERT_TRUE(openRegularFile(folder, name, file, reason)) << name << ": " << reason;
        EXPECT_EQ(file.size, 5u) << name;
        uint8_t bytes[8];
        size_t got = 0;
        EXPECT_TRUE(readUpTo(file.fd, bytes, got, reason)) << name << ": " << reason;
        EXPECT_EQ(got, 5u) << name;
        close(file.fd);
    }
    close(folder);
}

TEST(RegularFile, AReadThatFailsGivesTheSystemsReason) {
    test::TempDir dir;
    const int folder = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    uint8_t bytes[8];
    size_t got = 99;
    std::string reason;
    EXPECT_FALSE(readUpTo(folder, bytes, got, reason));
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(reason, "Is a directory");
    close(folder);
}

TEST(RegularFile, RefusesAnythingElseWithoutBlockingAndSaysWhatItIs) {
    test::TempDir dir;
    for (const test::SpecialFile& special : test::specialFiles()) {
        const std::string path = dir.file(special.name);
        test::makeSpecial(path, special.kind);
        RegularFile file;
        std::string reason;
        EXPECT_FALSE(openRegularFile(AT_FDCWD, path, file, reason)) << special.name;
        EXPECT_EQ(file.fd, -1) << special.name;
        EXPECT_EQ(reason, special.fault) << special.name;
        const OpenFailure expected = special.kind == test::Special::danglingLink ? OpenFailure::danglingLink
                                                                                  : OpenFailure::other;
        EXPECT_EQ(file.failure, expected) << special.name;
    }
    RegularFile absent;
    std::string reason;
    EXPECT_FALSE(openRegularFile(AT_FDCWD, dir.file("absent"), absent, reason));
    EXPECT_EQ(absent.failure, OpenFailure::absent);
    EXPECT_EQ(reason, "No such file or directory");
}

TEST(RegularFile, AFileThatMayNotBeReadGivesTheSystemsReason) {
    test::TempDir dir;
    chmod(dir.path().c_str(), 0755);
    test::writeFile(dir.file("secret"), {1});
    chmod(dir.file("secret").c_str(), 0);
    EXPECT_TRUE(test::asUnprivilegedUser([&] {
        RegularFile file;
        std::string reason;
        return !openRegularFile(AT_FDCWD, dir.file("secret"), file, reason) && file.failure == OpenFailure::other &&
               reason == "Permission denied";
    }));
}

}  // namespace
}  // namespace qv
