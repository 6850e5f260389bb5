/*
 * Loads small generated archives and reads the drawn result back from the back buffer pixel by
 * pixel. The shared fixture starts the devices, writes an archive file and loads it into the
 * global imageArchive, where the drawing calls look images up by id. Most pictures carry values
 * that encode their row, column, frame or digit, so a wrong offset, clip or frame choice shows up
 * as a wrong number. Animation time and the archive are global state, so the fixture sets the time
 * back before a test and empties the archive after it.
 */
#include "gfx/drawing.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/process_state.h"
#include "gfx/image_archive.h"
#include "gfx/image_ids.h"
#include "platform/devices.h"
#include "platform/headless/headless_world.h"
#include "support/fixture_archive.h"
#include "support/game_world.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

using test::FixtureImage;
using test::pixelAt;

// Pixels numbered so every one tells where it came from: row * 256 + column + 1 (never 0).
std::vector<uint16_t> numbered(uint32_t width, uint32_t height) {
    // Row 1, column 2 gives 256 + 2 + 1 = 259. Values stay distinct for widths up to 256; column
    // 256 of row 0 would repeat the 257 of row 1, column 0.
    std::vector<uint16_t> pixels;
    for (uint32_t r = 0; r < height; ++r)
        for (uint32_t c = 0; c < width; ++c) pixels.push_back(static_cast<uint16_t>(r * 256 + c + 1));
    return pixels;
}

// The world member is built before SetUp runs and destroyed after TearDown, so the devices start
// and stop within its lifetime. Its recording switches are set first, so that presented frames can
// be checked later through lastFrame and frameHashes.
class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        setAnimationTime(0);
        world.keepFrameHashes();
        world.keepLastFrame();
        std::string reason;
        ASSERT_TRUE(startDevices({}, reason)) << reason;
    }
    void TearDown() override {
        stopDevices();
        // The global outlives the fixture, so without this the entries and surfaces of one test
        // would still be there in the next.
        imageArchive = ImageArchive();
    }
    // Replaces the global archive with one read from a freshly written file. It returns void
    // because ASSERT_TRUE can't be used in a function that returns a value.
    void useArchive(const std::vector<FixtureImage>& images) {
        test::writeFile(path, test::archiveBytes(images));
        imageArchive = ImageArchive(path);
        std::string reason;
        ASSERT_TRUE(imageArchive.usable(reason)) << reason;
    }
    // How many pixels of the frame are not 0.
    static int litPixels() {
        // Counts over the whole screen, so a loop that draws several cases has to clear the buffer
        // before each one.
        int lit = 0;
        for (int y = 0; y < screenHeight; ++y)
            for (int x = 0; x < screenWidth; ++x) lit += pixelAt(*backBuffer, x, y) != 0;
        return lit;
    }

    // Has to stay declared before path, whose initializer calls dir.file: members are built in
    // declaration order.
    test::TempDir dir;
    HeadlessWorld world;
    std::string path = dir.file("images.egf");
};

TEST_F(DrawingTest, UploadPlacesEveryRowOfEveryFrameInFileOrder) {
    // An odd width makes the surface's pitch wider than a row of pixels.
    std::vector<uint16_t> pixels = numbered(3, 2);
    // The second frame's pixels follow the first's directly. The added 0x4000 keeps the two apart:
    // row 1, column 2 is 259 in frame 0 and 0x4000 + 259 in frame 1.
    for (uint16_t p : numbered(3, 2)) pixels.push_back(static_cast<uint16_t>(p + 0x4000));
    useArchive({{7, 3, 2, 0, 0, 2, 0, pixels}});
    for (uint32_t ticks : {0u, 1000u}) {
        setAnimationTime(ticks);
        drawImage(7, backBuffer, 10, 20);
        const uint16_t frameBase = ticks == 0 ? 0 : 0x4000;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(pixelAt(*backBuffer, 10 + c, 20 + r), frameBase + r * 256 + c + 1) << r << "," << c;
    }
    // Still 6 after two draws, because the second frame covers exactly the pixels of the first.
    EXPECT_EQ(litPixels(), 6);
}

TEST_F(DrawingTest, AnImageWithoutPixelsDrawsNothingHoweverManyFramesItClaims) {
    // Billions of empty frames: one surface each would never finish.
    useArchive({{7, 0, 5, 0, 0, 0xFFFFFFFFu}, {8, 5, 0, 0, 0, 3}});
    for (uint32_t id : {7u, 8u}) {
        drawImage(id, backBuffer, 10, 10);
        drawImagePart(id, backBuffer, 10, 10, 0, 0, 100, 100, 0);
        EXPECT_TRUE(findImage(id)->frameSurfaces.empty()) << id;
    }
    EXPECT_EQ(litPixels(), 0);
}

TEST_F(DrawingTest, ImagesPartlyOffTheScreenShowTheirInsidePart) {
    useArchive({{50, 20, 4, 0, 0, 1, 0, numbered(20, 4)}});
    struct Case {
        int32_t x, y;
        int firstColumnShown;  // image column at the screen's leftmost lit pixel
        int columnsShown, rowsShown;
    };
    // The image is 20 by 4. At x = -10 the leftmost lit pixel is column 10, with value 11, and the
    // bottom right one is row 3, column 19, with value 3 * 256 + 20 = 788. At y = -3 just row 3
    // remains, at the top of the screen.
    const Case cases[] = {
        {790, 10, 0, 10, 4},  // right edge: the ten leftmost columns
        {800, 10, 0, 0, 0},  // wholly right of the screen
        {-10, 10, 10, 10, 4},  // left edge: the ten rightmost columns
        {-20, 10, 0, 0, 0},  // wholly left
        {100, 598, 0, 20, 2},  // bottom edge
        {100, -3, 0, 20, 1},  // top edge
        {0, 600, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y);
        backBuffer->clear();
        drawImage(50, backBuffer, c.x, c.y);
        EXPECT_EQ(litPixels(), c.columnsShown * c.rowsShown);
        // With nothing shown there is no corner to read, and for x = 800 the position itself would
        // lie outside the buffer.
        if (c.columnsShown == 0) continue;
        const int left = std::max(c.x, 0);
        const int top = std::max(c.y, 0);
        const int firstRow = top - c.y;
        EXPECT_EQ(pixelAt(*backBuffer, left, top), firstRow * 256 + c.firstColumnShown + 1);
        EXPECT_EQ(pixelAt(*backBuffer, left + c.columnsShown - 1, top + c.rowsShown - 1),
                  (firstRow + c.rowsShown - 1) * 256 + c.firstColumnShown + c.columnsShown);
    }
}

TEST_F(DrawingTest, PixelValueZeroLeavesWhatWasDrawnBefore) {
    // A full-screen picture whose checkerboard holes show the solid picture underneath.
    std::vector<uint16_t> holes(800 * 600);
    // A pixel is a hole where x + y is even, so (799, 599) with sum 1398 shows the picture below
    // and (798, 599) with sum 1397 does not.
    for (size_t i = 0; i < holes.size(); ++i) holes[i] = ((i % 800 + i / 800) % 2 == 0) ? 0 : 0xFFFF;
    useArchive({{1, 800, 600, 0, 0, 1, 0x00F0}, {2, 800, 600, 0, 0, 1, 0, holes}});
    drawImage(1, backBuffer, 0, 0);
    drawImage(2, backBuffer, 0, 0);
    for (auto [x, y] : {std::pair{0, 0}, {1, 1}, {799, 599}, {400, 300}})
        EXPECT_EQ(pixelAt(*backBuffer, x, y), 0x00F0) << x << "," << y;
    for (auto [x, y] : {std::pair{1, 0}, {0, 1}, {798, 599}, {401, 300}})
        EXPECT_EQ(pixelAt(*backBuffer, x, y), 0xFFFF) << x << "," << y;
}

TEST_F(DrawingTest, HotSpotLandsOnTheGivenPoint) {
    useArchive({{9, 4, 4, 10, 5, 1, 0x1234}});
    drawImage(9, backBuffer, 100, 100);
    // The hot spot (10, 5) is subtracted from the point: 100 - 10 = 90 and 100 - 5 = 95, so the 4
    // by 4 image covers 90 to 93 across and 95 to 98 down.
    EXPECT_EQ(pixelAt(*backBuffer, 90, 95), 0x1234);
    EXPECT_EQ(pixelAt(*backBuffer, 93, 98), 0x1234);
    EXPECT_EQ(pixelAt(*backBuffer, 89, 95), 0);
    EXPECT_EQ(pixelAt(*backBuffer, 90, 94), 0);
    EXPECT_EQ(litPixels(), 16);
}

TEST_F(DrawingTest, FrameAdvancesOnceEveryFullSecondOfAnimationTime) {
    useArchive({{3, 2, 2, 0, 0, 3, 0x100}, {4, 2, 2, 0, 0, 1, 0x200}});
    // The frame shown is the whole seconds modulo the frame count, and the fixture fills frame n
    // with the base value plus n. The largest 32-bit time is 4294967 full seconds, which leaves 2
    // when divided by 3, hence 0x102.
    const std::pair<uint32_t, uint16_t> cases[] = {
        {0, 0x100}, {999, 0x100}, {1000, 0x101}, {2999, 0x102}, {3000, 0x100}, {4294967295u, 0x102},
    };
    for (auto [ticks, expected] : cases) {
        setAnimationTime(ticks);
        drawImage(3, backBuffer, 0, 0);
        drawImage(4, backBuffer, 10, 0);
        EXPECT_EQ(pixelAt(*backBuffer, 0, 0), expected) << "animation time " << ticks;
        EXPECT_EQ(pixelAt(*backBuffer, 10, 0), 0x200) << "a single frame always shows, animation time " << ticks;
    }
}

TEST_F(DrawingTest, ProcessResetStartsTheAnimationOver) {
    useArchive({{3, 2, 2, 0, 0, 3, 0x100}});
    // Two seconds would select the third frame, 0x102, so seeing 0x100 proves that the reset put
    // the time back.
    setAnimationTime(2000);
    resetProcessState();
    drawImage(3, backBuffer, 0, 0);
    EXPECT_EQ(pixelAt(*backBuffer, 0, 0), 0x100);
}

TEST_F(DrawingTest, PartIsCutToTheImageAndPlacedWhereItLiesInTheWhole) {
    useArchive({{timeBarImage, 30, 4, 2, 1, 1, 0, numbered(30, 4)}});
    struct Case {
        uint32_t left, top, right, bottom;
        int lit;
    };
    // Right and bottom are exclusive: 5,1 to 12,3 is 7 columns by 2 rows. No pixel of the image is
    // 0, so the lit count equals the area left after cutting.
    const Case cases[] = {
        {0, 0, 100, 100, 30 * 4},  // the time bar's call: cut to the whole image
        {5, 1, 12, 3, 7 * 2},     {0, 0, 30, 4, 30 * 4}, {7, 0, 7, 4, 0},  // empty source
        {9, 0, 7, 4, 0},  // right before left
        {31, 0, 40, 4, 0},  // wholly beyond the right edge
        {0, 4, 30, 9, 0},  // wholly below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "," << c.top << " - " << c.right << "," << c.bottom);
        backBuffer->clear();
        // The hot spot (2, 1) moves the whole image's corner to (98, 49). The part starting at (5,
        // 1) therefore begins at (103, 50), with value 256 + 5 + 1 = 262.
        drawImagePart(timeBarImage, backBuffer, 100, 50, c.left, c.top, c.right, c.bottom, 0);
        EXPECT_EQ(litPixels(), c.lit);
        if (c.lit == 0) continue;
        // The image's (left, top) pixel sits where the whole image would put it.
        EXPECT_EQ(pixelAt(*backBuffer, 98 + static_cast<int>(c.left), 49 + static_cast<int>(c.top)),
                  c.top * 256 + c.left + 1);
    }
}

class DrawNumberTest : public DrawingTest {
protected:
    // Digit d is 8 + d pixels wide and filled with 0x1000 + d, so both its place and its width show.
    void SetUp() override {
        // This override hides the base version, which has to run first to set the time back and
        // start the devices.
        DrawingTest::SetUp();
        std::vector<FixtureImage> digits;
        for (uint32_t d = 0; d < 10; ++d)
            digits.push_back(
                {digitImage(static_cast<char>('0' + d)), 8 + d, 3, 0, 0, 1, static_cast<uint16_t>(0x1000 + d)});
        useArchive(digits);
    }
    // Checks the digits stand one pixel apart from x on, and that nothing follows the last.
    void expectDigits(const std::vector<int>& digits, int x, int y) {
        for (int d : digits) {
            EXPECT_EQ(pixelAt(*backBuffer, x, y), 0x1000 + d) << "digit " << d << " at " << x;
            // The digit's bottom right pixel: it is 8 + d wide and 3 high, so its last column is x
            // + 7 + d and its last row y + 2.
            EXPECT_EQ(pixelAt(*backBuffer, x + 7 + d, y + 2), 0x1000 + d);
            x += 8 + d;
            EXPECT_EQ(pixelAt(*backBuffer, x, y), 0) << "gap after digit " << d;
            x += 1;
        }
        // Here x is where a further digit would begin.
        EXPECT_EQ(pixelAt(*backBuffer, x, y), 0);
    }
};

TEST_F(DrawNumberTest, ZeroIsOneDigit) {
    // A conversion that simply stops once the remaining value is 0 would draw no digit here.
    drawNumber(0, backBuffer, 80, 579);
    expectDigits({0}, 80, 579);
    EXPECT_EQ(litPixels(), 8 * 3);
}

TEST_F(DrawNumberTest, LargestValueIsTenDigitsEachItsOwnWidthPlusOneApart) {
    drawNumber(4294967295u, backBuffer, 5, 7);
    // The leading 4 is 12 pixels wide, so the 2 after it starts at 5 + 12 + 1 = 18.
    expectDigits({4, 2, 9, 4, 9, 6, 7, 2, 9, 5}, 5, 7);
}

TEST_F(DrawingTest, SecondDrawReadsNothingFromTheFile) {
    useArchive({{5, 2, 2, 0, 0, 1, 0x0AAA}});
    drawImage(5, backBuffer, 0, 0);
    // If the first draw had not uploaded the image, the check against a second read would mean
    // nothing.
    ASSERT_EQ(findImage(5)->uploaded, 1u);
    // Same layout, other pixels: a second read would show them.
    test::writeFile(path, test::archiveBytes({{5, 2, 2, 0, 0, 1, 0x0BBB}}));
    // Removes the first draw's pixels, so the values read below come from the later calls.
    backBuffer->clear();
    drawImage(5, backBuffer, 0, 0);
    drawImagePart(5, backBuffer, 10, 0, 0, 0, 2, 2, 0);
    EXPECT_EQ(pixelAt(*backBuffer, 1, 1), 0x0AAA);
    EXPECT_EQ(pixelAt(*backBuffer, 11, 1), 0x0AAA);
}

TEST_F(DrawingTest, LookingUpDoesNotUploadAndAMissingIdDrawsNothing) {
    useArchive({{5, 2, 2, 0, 0, 1, 0x0AAA}});
    EXPECT_EQ(findImage(5)->uploaded, 0u);
    drawImage(6, backBuffer, 0, 0);
    drawImagePart(6, backBuffer, 0, 0, 0, 0, 2, 2, 0);
    EXPECT_EQ(litPixels(), 0);
}

TEST_F(DrawingTest, ClearAndPresentWorkOnTheBackBuffer) {
    useArchive({{5, 2, 2, 0, 0, 1, 0x0AAA}});
    drawImage(5, backBuffer, 0, 0);
    presentFrame();
    ASSERT_NE(world.lastFrame(), nullptr);
    EXPECT_EQ(world.lastFrame()->pixels()[0], 0x0AAA);
    // The first frame held a picture and the second is blank, so the two recorded hashes have to
    // differ.
    clearFrame();
    EXPECT_EQ(litPixels(), 0);
    presentFrame();
    ASSERT_EQ(world.frameHashes().size(), 2u);
    EXPECT_NE(world.frameHashes()[0], world.frameHashes()[1]);
}

}  // namespace
}  // namespace qv
