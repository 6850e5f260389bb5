/*
 * Checks opening files that must be regular ones. A good file, reached directly or through a link,
 * gives a descriptor and its size, and its bytes are then read back. Anything else has to come
 * back unopened with a kind of failure and a text that says why.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/fixture_archive.h"
#include "support/special_files.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace qv {
namespace {

TEST(RegularFile, OpensARegularFileThroughLinksAndRelativeToAFolder) {
    test::TempDir dir;
    test::writeFile(dir.file("data"), {1, 2, 3, 4, 5});
    // The link's target is relative to the link's own folder, and both names are opened relative
    // to the descriptor, so the working directory plays no part.
    std::filesystem::create_symlink("data", dir.file("link"));
    const int folder = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    for (const char* name : {"data", "link"}) {
        const RegularFile file = openRegularFile(name, folder);
        ASSERT_TRUE(file.opened()) << name << ": " << file.fault;
        EXPECT_EQ(file.size, 5u) << name;
        unsigned char bytes[8];
        // Starts at -1 so that the 0 expected below must have been set by the read. The buffer has
        // room for 8 bytes, so the read also meets the end of the file after 5.
        int error = -1;
        EXPECT_EQ(readUpTo(file.fd, bytes, sizeof bytes, error), 5u) << name;
        EXPECT_EQ(error, 0) << name;
        // The descriptor belongs to the caller, who has to close it.
        close(file.fd);
    }
    close(folder);
}

TEST(RegularFile, RefusesAnythingElseWithoutBlockingAndSaysWhatItIs) {
    test::TempDir dir;
    for (const test::SpecialFile& special : test::specialFiles()) {
        const std::string path = dir.file(special.name);
        test::makeSpecial(path, special.kind);
        const RegularFile file = openRegularFile(path);
        EXPECT_FALSE(file.opened()) << special.name;
        EXPECT_EQ(file.fault, special.fault) << special.name;
        const OpenFailure expected = special.kind == test::Special::danglingLink ? OpenFailure::danglingLink
                                                                                  : OpenFailure::other;
        EXPECT_EQ(file.failure, expected) << special.name;
    }
    const RegularFile absent = openRegularFile(dir.file("absent"));
    EXPECT_EQ(absent.failure, OpenFailure::absent);
    EXPECT_EQ(absent.fault, "No such file or directory");
}

TEST(RegularFile, AFileThatMayNotBeReadGivesTheSystemsReason) {
    test::TempDir dir;
    // Others may pass through the folder, so the refusal comes from the file's own mode of 0.
    chmod(dir.path().c_str(), 0755);
    test::writeFile(dir.file("secret"), {1});
    chmod(dir.file("secret").c_str(), 0);
    // Root may read a file whatever its mode, so the check needs a user without that right.
    EXPECT_TRUE(test::asUnprivilegedUser([&] {
        const RegularFile file = openRegularFile(dir.file("secret"));
        return !file.opened() && file.failure == OpenFailure::other && file.fault == "Permission denied";
    }));
}

}  // namespace
}  // namespace qv
