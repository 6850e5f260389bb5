/*
 * Creates every special file the test support lists inside a temporary directory and checks that
 * loading each as a WAV fails with exactly the fault text listed for it.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/wav_reader.h"
#include "support/special_files.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

TEST(WavFiles, APipeADeviceAFolderOrADanglingLinkIsRefusedWithoutBlockingAndNamed) {
    test::TempDir dir;
    SoundData sound;
    std::string reason;
    for (const test::SpecialFile& special : test::specialFiles()) {
        test::makeSpecial(dir.file(special.name), special.kind);
        EXPECT_FALSE(loadWavFile(dir.file(special.name), sound, reason)) << special.name;
        EXPECT_EQ(reason, special.fault) << special.name;
    }
}

}  // namespace
}  // namespace qv
