#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/png_writer.h"
#include "platform/rgb565.h"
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

// The RGB565 pixels of a picture as a PNG decoder should give them back, 8 bits a channel.
std::string expectedRgb(const std::vector<uint16_t>& pixels) {
    std::string rgb;
    for (uint16_t pixel : pixels)
        rgb += {static_cast<char>(red8(pixel)), static_cast<char>(green8(pixel)), static_cast<char>(blue8(pixel))};
    return rgb;
}

std::string decodedRgb(const std::string& png, const std::string& rgb) {
    const std::string command = "convert " + png + " -depth 8 rgb:" + rgb + " 2>/dev/null";
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream in(rgb, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Picture {
    const char* name;
    int width;
    int height;
    uint16_t (*pixel)(int x, int y);
};

// Pictures that lead the writer down each of its ways: every row filter (flat runs, gradients
// across and down, noise), matches as long as deflate allows and none at all, a picture past one
// block of codes, a lone pixel, row and column.
const Picture pictures[] = {
    {"flat", 800, 600, [](int, int) -> uint16_t { return 0x1234; }},
    {"noise", 800, 600,
     [](int x, int y) -> uint16_t { return static_cast<uint16_t>((x * 7919u + y * 104729u) * 2654435761u >> 13); }},
    {"gradient across", 320, 200,
     [](int x, int y) -> uint16_t { return static_cast<uint16_t>((x / 10) << 11 | (x % 64) << 5 | (y & 31)); }},
    {"gradient down", 200, 320, [](int, int y) -> uint16_t { return static_cast<uint16_t>(y * 0x0841 / 10); }},
    {"diagonal stripes", 97, 61,
     [](int x, int y) -> uint16_t { return (x + y) % 5 == 0 ? 0xFFFF : static_cast<uint16_t>(x * y); }},
    {"one pixel", 1, 1, [](int, int) -> uint16_t { return 0xBEEF; }},
    {"one column", 1, 300, [](int, int y) -> uint16_t { return static_cast<uint16_t>(y * y); }},
    {"one row", 300, 1, [](int x, int) -> uint16_t { return static_cast<uint16_t>(x * 3); }},
};

TEST(PngWriter, EveryPixelReadsBackExactly) {
    if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "imagemagick missing";
    test::TempDir dir;
    for (const Picture& picture : pictures) {
        std::vector<uint16_t> pixels;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) pixels.push_back(picture.pixel(x, y));
        ASSERT_TRUE(writePng(dir.file("p.png"), pixels.data(), picture.width, picture.height, 2 * picture.width))
            << picture.name;
        EXPECT_TRUE(decodedRgb(dir.file("p.png"), dir.file("p.rgb")) == expectedRgb(pixels)) << picture.name;
        const std::string strict = "identify -regard-warnings " + dir.file("p.png") + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(strict.c_str()), 0) << picture.name;
    }
}

// A picture of few colours takes a small part of its 8-bit RGB (the game's icons are such).
TEST(PngWriter, PlainPicturesAreSmall) {
    test::TempDir dir;
    for (const Picture& picture : {pictures[0], pictures[2], pictures[3]}) {
        std::vector<uint16_t> pixels;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) pixels.push_back(picture.pixel(x, y));
        ASSERT_TRUE(writePng(dir.file("p.png"), pixels.data(), picture.width, picture.height, 2 * picture.width));
        const auto size = std::filesystem::file_size(dir.file("p.png"));
        EXPECT_LT(size, 3u * picture.width * picture.height / 50) << picture.name;
    }
}

TEST(PngWriter, UnwritablePathFails) {
    const uint16_t pixel = 0;
    EXPECT_FALSE(writePng("/nonexistent-dir/x.png", &pixel, 1, 1, 2));
}

}  // namespace
}  // namespace qv
