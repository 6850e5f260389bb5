/*
 * Checks the scaler against two slower definitions of the same result. One repeats its integer
 * arithmetic a byte at a time, and every kernel of the build has to match it bit for bit. The
 * other takes the mean over the covered source area in floating point and shows that the integer
 * results stay close to the true ones. Small pictures with results worked out by hand then pin
 * down where blended pixels fall and how channels are packed. Output goes to a canvas with a
 * margin around it, so that writes beside the rectangle can be found.
 */
#include "platform/sdl/sharp_scaler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/rgb565.h"

namespace qv {
namespace {

constexpr uint16_t white = 0xFFFF;
constexpr uint16_t black = 0x0000;
constexpr uint32_t opaque = 0xFF000000;
// The whole canvas starts with this value, and the margin must still hold it after scaling.
constexpr uint32_t sentinel = 0x12345678;

// An output rectangle inside a larger buffer, so that a pixel written beside it shows.
struct Canvas {
    Canvas(int width, int height)
        : width(width), height(height), pixels((width + 2 * margin) * (height + 2 * margin), sentinel) {}
    static constexpr int margin = 3;
    int width, height;
    std::vector<uint32_t> pixels;
    // In bytes and with both margins counted: a canvas 3 wide has rows of 9 pixels, or 36 bytes.
    int pitch() const { return (width + 2 * margin) * 4; }
    // Skips three whole rows and then three pixels. For a width of 3 that is index 3 * 9 + 3 = 30.
    uint32_t* origin() { return pixels.data() + margin * (width + 2 * margin) + margin; }
    uint32_t at(int x, int y) const { return pixels[(y + margin) * (width + 2 * margin) + x + margin]; }
    // Walks the canvas with its margin and skips the rectangle itself. A row written too long
    // lands in the right margin, or past it in the left margin of the next row.
    bool untouchedOutside() const {
        for (int y = -margin; y < height + margin; ++y)
            for (int x = -margin; x < width + margin; ++x) {
                const bool inside = x >= 0 && y >= 0 && x < width && y < height;
                if (!inside && pixels[(y + margin) * (width + 2 * margin) + x + margin] != sentinel) return false;
            }
        return true;
    }
};

Canvas scaled(const std::vector<uint16_t>& source, int sourceWidth, int sourceHeight, int width, int height,
              PixelLayout layout = {}) {
    // No kernels are named here, so the scaler runs with the ones it takes by default.
    Canvas canvas(width, height);
    SharpScaler scaler(sourceWidth, sourceHeight, width, height, layout);
    scaler.scale(source.data(), sourceWidth * 2, canvas.origin(), canvas.pitch());
    return canvas;
}

// The plain definition: each output pixel is the mean of the 8-bit channels over the source area
// it covers, worked out in floating point, one source pixel at a time.
double referenceChannel(const std::vector<uint16_t>& source, int sourceWidth, int sourceHeight, int width, int height,
                        int x, int y, int channel) {
    // The length two intervals share. Disjoint ones would give a negative length, which is raised
    // to 0 so that they add nothing.
    const auto overlap = [](double a0, double a1, double b0, double b1) {
        return std::max(0.0, std::min(a1, b1) - std::max(a0, b0));
    };
    // Source pixels per output pixel. From 4 to 6 columns this is 2/3, so output column 1 covers
    // 0.67 to 1.33 and takes half from each of source columns 0 and 1.
    const double sx = double(sourceWidth) / width;
    const double sy = double(sourceHeight) / height;
    double sum = 0;
    for (int j = 0; j < sourceHeight; ++j)
        for (int i = 0; i < sourceWidth; ++i) {
            const double area = overlap(x * sx, (x + 1) * sx, i, i + 1) * overlap(y * sy, (y + 1) * sy, j, j + 1);
            if (area == 0) continue;
            const uint16_t p = source[j * sourceWidth + i];
            const int bits[] = {p >> 11, (p >> 5) & 63, p & 31};
            // Five or six bits become eight by repeating the top bits below, so that full stays
            // full: 31 gives 255 and 16 gives 128 + 4 = 132.
            const int value = channel == 1 ? (bits[1] << 2 | bits[1] >> 4) : (bits[channel] << 3 | bits[channel] >> 2);
            sum += area * value;
        }
    // The areas add up to sx * sy, so dividing by it turns the weighted sum into a mean.
    return sum / (sx * sy);
}

// The resample as defined, one pixel and one byte at a time: along each source row with the
// column taps, each byte rounded to 8 bits, then down each column with the row taps, rounded again.
std::vector<uint32_t> referenceResample(const std::vector<uint16_t>& source, int sourceWidth, int sourceHeight,
                                        int width, int height, PixelLayout layout) {
    const SharpScaler::Taps columns = SharpScaler::tapsFor(sourceWidth, width);
    const SharpScaler::Taps rows = SharpScaler::tapsFor(sourceHeight, height);
    // Output pixel j has taps.count weights in a row, starting at j * taps.count, for the source
    // pixels from first[j] on.
    const auto weigh = [](const auto& pixelOfTap, const SharpScaler::Taps& taps, int j) {
        uint32_t pixel = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            // 128 is half of 256, so the shift by 8 rounds to nearest instead of down. Bytes 255
            // and 0 under weights of 128 each give (32640 + 128) >> 8 = 128.
            uint32_t sum = 128;
            for (int t = 0; t < taps.count; ++t)
                sum += (pixelOfTap(taps.first[j] + t) >> shift & 0xFF) * taps.weights[j * taps.count + t];
            pixel |= (sum >> 8) << shift;
        }
        return pixel;
    };
    // Between the passes the picture has the output's width but still the source's height. Because
    // each pass rounds, doing rows before columns could change the last bit, so this order must be
    // the scaler's own.
    std::vector<uint32_t> along(static_cast<size_t>(sourceHeight) * width);
    for (int y = 0; y < sourceHeight; ++y)
        for (int x = 0; x < width; ++x)
            along[y * width + x] = weigh(
                [&](int i) {
                    // The channels are packed first and the weighing then works on the four bytes
                    // of the word, whatever they hold. With shifts of 20, 10 and 0, red and green
                    // each straddle two bytes, and the expected result includes what that does to
                    // them.
                    const uint16_t p = source[y * sourceWidth + i];
                    return red8(p) << layout.redShift | green8(p) << layout.greenShift | blue8(p) << layout.blueShift |
                           layout.alwaysSet;
                },
                columns, x);
    std::vector<uint32_t> out(static_cast<size_t>(height) * width);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out[y * width + x] = weigh([&](int j) { return along[j * width + x]; }, rows, y);
    return out;
}

// Every implementation of the inner loops the build has, by name.
std::vector<std::pair<const char*, const ScalerKernels*>> everyKernel() {
    std::vector<std::pair<const char*, const ScalerKernels*>> kernels{{"portable", &portableKernels()}};
    // The pointer is null in a build without SSE2, and then the portable loops are tested alone.
    if (sse2Kernels() != nullptr) kernels.push_back({"SSE2", sse2Kernels()});
    return kernels;
}

TEST(SharpScaler, GivesTheReferencePixelsExactlyAtTheSizesOfCommonAndOddDisplays) {
    const struct {
        int width, height;
        PixelLayout layout;
    } cases[] = {
        {1440, 1080},
        {1280, 960},
        {1024, 768},
        {640, 480},
        {800, 600},
        {1600, 1200},  // common displays
        {1441, 1081},
        {1023, 767},
        {801, 601},
        {799, 599},
        {533, 401},  // odd, a row of 4 and more
        {333, 249},
        {161, 121},
        {3, 2},  // three taps and more, some of them weighing nothing
        {1366, 1025, {0, 8, 16, 0}},  // another layout, no alpha byte
        {1023, 767, {20, 10, 0, 0}},  // channels off the byte boundaries
    };
    constexpr int sourceWidth = 800, sourceHeight = 600;
    // A fixed seed keeps the noise the same from run to run, so a wrong pixel turns up again at
    // the same place.
    std::mt19937 random(11);
    std::vector<uint16_t> source(sourceWidth * sourceHeight);
    for (uint16_t& p : source) p = static_cast<uint16_t>(random());
    for (const auto& c : cases) {
        // Worked out once for each size and shared by the kernels, so they are also held to agree
        // with each other.
        const std::vector<uint32_t> expected =
            referenceResample(source, sourceWidth, sourceHeight, c.width, c.height, c.layout);
        for (const auto& [name, kernels] : everyKernel()) {
            SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << ", " << name);
            Canvas out(c.width, c.height);
            SharpScaler scaler(sourceWidth, sourceHeight, c.width, c.height, c.layout, *kernels);
            scaler.scale(source.data(), sourceWidth * 2, out.origin(), out.pitch());
            EXPECT_TRUE(out.untouchedOutside());
            int wrong = 0;
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x) {
                    if (out.at(x, y) == expected[y * c.width + x]) continue;
                    // Only the first three wrong pixels are printed, to keep a broken kernel from
                    // flooding the log. The count below still takes in all of them.
                    if (++wrong <= 3)
                        ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << out.at(x, y) << " instead of "
                                      << expected[y * c.width + x];
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(SharpScaler, EveryKernelBlendsTheExtremesOfEachByteAndWeightAlike) {
    // Bytes at 0, 1, 254 and 255 against each other, under every weight: the sums that come
    // nearest to overflowing 16 bits, and every rounding.
    const uint32_t pixels[] = {0x00000000, 0xFFFFFFFF, 0x01FE00FF, 0xFE01FF00, 0x7F80817E};
    for (uint32_t weight = 0; weight <= 256; ++weight)
        for (const uint32_t a : pixels)
            for (const uint32_t b : pixels) {
                // Seven pixels are one group of four, as an SSE2 register holds them, and three
                // left over, so both a wide loop and its remainder are tried.
                std::vector<uint32_t> from(7, a), to(7, b);
                // Weight 0 gives back the first pixel and 256 the second, both exactly. The
                // largest sum is 255 * 256 + 128 = 65408, which still fits in 16 unsigned bits.
                uint32_t expected = 0;
                for (int shift = 0; shift < 32; shift += 8)
                    expected |= (((a >> shift & 0xFF) * (256 - weight) + (b >> shift & 0xFF) * weight + 128) >> 8)
                                << shift;
                for (const auto& [name, kernels] : everyKernel()) {
                    std::vector<uint32_t> out(7);
                    kernels->blend(from.data(), to.data(), weight, out.data(), 7);
                    EXPECT_EQ(out, std::vector<uint32_t>(7, expected)) << name << " weight " << weight;
                }
            }
}

TEST(SharpScaler, MatchesTheAreaMeanOfTheSourceUpAndDown) {
    const struct {
        int sourceWidth, sourceHeight, width, height;
    } cases[] = {
        {4, 3, 6, 5}, {5, 4, 13, 9}, {8, 6, 11, 8}, {7, 5, 14, 10},  // larger, by whole and by uneven factors
        {8, 6, 3, 2}, {7, 5, 5, 4},  {12, 9, 4, 3}, {9, 7, 2, 1},  // smaller, down to a pixel or two
        {6, 4, 6, 4},  // the same size: a copy
    };
    std::mt19937 random(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sourceWidth << "x" << c.sourceHeight << " to " << c.width << "x"
                                        << c.height);
        std::vector<uint16_t> source(c.sourceWidth * c.sourceHeight);
        for (uint16_t& p : source) p = static_cast<uint16_t>(random());
        const Canvas out = scaled(source, c.sourceWidth, c.sourceHeight, c.width, c.height);
        EXPECT_TRUE(out.untouchedOutside());
        int worst = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const uint32_t pixel = out.at(x, y);
                EXPECT_EQ(pixel & 0xFF000000, opaque);
                for (int channel = 0; channel < 3; ++channel) {
                    // Channels 0, 1 and 2 are red, green and blue, found at shifts 16, 8 and 0 in
                    // the default layout.
                    const int got = (pixel >> (16 - 8 * channel)) & 0xFF;
                    const double expected =
                        referenceChannel(source, c.sourceWidth, c.sourceHeight, c.width, c.height, x, y, channel);
                    // The difference is rounded before it is compared, so a limit of 1 lets
                    // through anything below 1.5.
                    worst = std::max(worst, static_cast<int>(std::lround(std::abs(got - expected))));
                }
            }
        // Weights in 256ths and a rounding after each of the two passes.
        EXPECT_LE(worst, 1);
    }
}

TEST(SharpScaler, SourcePixelsBecomeWholeBlocksWithOneBlendedPixelBetween) {
    // One row of white and black in turn.
    const uint32_t W = opaque | 0xFFFFFF, B = opaque, H = opaque | 0x808080;
    // At 1.5 an output pixel covers 2/3 of a source pixel, so the second of every three lies half
    // on white and half on black. At 3/4 it covers 4/3: the first takes all of a white pixel and a
    // third of a black one, which is 3/4 white, and (255 * 192 + 128) >> 8 = 191, or 0xBF.
    const struct {
        const char* what;
        int width;
        std::vector<uint32_t> row;
    } cases[] = {
        {"x 1.5", 6, {W, H, B, W, H, B}},
        {"x 2.5", 10, {W, W, H, B, B, W, W, H, B, B}},
        {"x 2", 8, {W, W, B, B, W, W, B, B}},
        {"x 3/4", 3, {opaque | 0xBFBFBF, H, opaque | 0x404040}},  // 3/4 white, half, 1/4 white
    };
    const std::vector<uint16_t> source{white, black, white, black};
    for (const auto& c : cases) {
        const Canvas out = scaled(source, 4, 1, c.width, 1);
        std::vector<uint32_t> row;
        for (int x = 0; x < c.width; ++x) row.push_back(out.at(x, 0));
        EXPECT_EQ(row, c.row) << c.what;
    }
}

TEST(SharpScaler, RowsBlendAsColumnsDoAndEachChannelLandsWhereTheLayoutPutsIt) {
    // Red and blue on a checkerboard, enlarged by 1.5: the middle row and column are half of each.
    const uint16_t red = 0xF800, blue = 0x001F;
    // Row by row this is red, blue and then blue, red, so blending along a row and down a column
    // give the same half.
    const std::vector<uint16_t> source{red, blue, blue, red};
    const struct {
        const char* what;
        PixelLayout layout;
        // These are whole output words, with the layout's fixed byte included. That byte is the
        // same in every source pixel, and blending 255 with 255 gives 255 again.
        uint32_t red, blue, half;
    } cases[] = {
        {"XRGB", {}, 0xFFFF0000, 0xFF0000FF, 0xFF800080},
        {"ABGR", {0, 8, 16, 0xFF000000}, 0xFF0000FF, 0xFFFF0000, 0xFF800080},
        {"RGBX", {24, 16, 8, 0x000000FF}, 0xFF0000FF, 0x0000FFFF, 0x800080FF},
        {"BGR, no alpha", {0, 8, 16, 0}, 0x000000FF, 0x00FF0000, 0x00800080},
    };
    for (const auto& c : cases) {
        const Canvas out = scaled(source, 2, 2, 3, 3, c.layout);
        // The centre is blended twice and stays at half: the first pass makes 128 in both rows,
        // and 128 weighed with 128 is still 128.
        const uint32_t expected[3][3] = {{c.red, c.half, c.blue}, {c.half, c.half, c.half}, {c.blue, c.half, c.red}};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(out.at(x, y), expected[y][x]) << c.what << " at " << x << "," << y;
    }
}

}  // namespace
}  // namespace qv
