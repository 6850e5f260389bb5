/*
 * Opens an archive on each special file that the support code can make, and expects it to be
 * unusable with exactly the fault text listed for that kind.
 */
#include <gtest/gtest.h>

#include <string>

#include "gfx/image_archive.h"
#include "support/special_files.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

TEST(ImageArchiveFiles, OnlyARegularFileIsReadAndAnythingElseIsNamed) {
    test::TempDir dir;
    for (const test::SpecialFile& special : test::specialFiles()) {
        const std::string path = dir.file(special.name);
        test::makeSpecial(path, special.kind);
        const ImageArchive archive(path);
        std::string reason;
        EXPECT_FALSE(archive.usable(reason)) << special.name;
        EXPECT_EQ(reason, special.fault) << special.name;
    }
}

}  // namespace
}  // namespace qv
