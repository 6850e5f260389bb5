#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/png_writer.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

// ImageMagick decodes the file independently: what it reads back is what a viewer shows.
std::string decodeWithImageMagick(const std::string& png, const std::string& txt) {
    const std::string command = "convert " + png + " " + txt + " 2>/dev/null";
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream in(txt);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PngWriter, PixelsReadBackThroughAnIndependentDecoder) {
    if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "imagemagick missing";
    test::TempDir dir;
    // 3 x 2 with a padded pitch: red, green, blue / white, black, mid grey.
    const uint16_t pixels[2][4] = {{0xF800, 0x07E0, 0x001F, 0xDEAD}, {0xFFFF, 0x0000, 0x8410, 0xBEEF}};
    ASSERT_TRUE(writePng(dir.file("p.png"), &pixels[0][0], 3, 2, 8));
    const std::string text = decodeWithImageMagick(dir.file("p.png"), dir.file("p.txt"));
    for (const char* expected : {"0,0: (255,0,0)", "1,0: (0,255,0)", "2,0: (0,0,255)", "0,1: (255,255,255)",
                                 "1,1: (0,0,0)", "2,1: (132,130,132)"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
}

TEST(PngWriter, LargePictureSpansSeveralStoredBlocks) {
    if (std::system("command -v identify >/dev/null 2>&1") != 0) GTEST_SKIP() << "imagemagick missing";
    test::TempDir dir;
    std::vector<uint16_t> pixels(800 * 600, 0x1234);
    ASSERT_TRUE(writePng(dir.file("big.png"), pixels.data(), 800, 600, 1600));
    const std::string command = "identify -regard-warnings " + dir.file("big.png") + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST(PngWriter, UnwritablePathFails) {
    const uint16_t pixel = 0;
    EXPECT_FALSE(writePng("/nonexistent-dir/x.png", &pixel, 1, 1, 2));
}

}  // namespace
}  // namespace qv
