#include "platform/sdl/presentation.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(Presentation, FillsTheLargest4To3RectangleWithTheSmallestWholeEnlargementThatReachesIt) {
    struct Case {
        int outputWidth, outputHeight;
        Presentation expected;
        bool exact;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480, 1}, false},  // smaller than the frame: scaled down, not cropped
        {800, 480, {80, 0, 640, 480, 1}, false},  // wide and low: down to the height
        {800, 600, {0, 0, 800, 600, 1}, true},        {1024, 576, {128, 0, 768, 576, 1}, false},
        {1280, 1024, {0, 32, 1280, 960, 2}, false},  // narrower than 4:3: bars above and below
        {1920, 1080, {240, 0, 1440, 1080, 2}, false}, {2560, 1440, {320, 0, 1920, 1440, 3}, false},
        {3840, 2160, {480, 0, 2880, 2160, 4}, false}, {1600, 1200, {0, 0, 1600, 1200, 2}, true},
        {1366, 768, {171, 0, 1024, 768, 2}, false},  // the odd column left over goes right
        {1000, 750, {0, 0, 1000, 750, 2}, false},  // a little more than the frame: twice, then down
        {2400, 1800, {0, 0, 2400, 1800, 3}, true},
    };
    for (const Case& c : cases) {
        const Presentation shown = presentationFor(c.outputWidth, c.outputHeight);
        SCOPED_TRACE(testing::Message() << c.outputWidth << "x" << c.outputHeight);
        EXPECT_EQ(shown.x, c.expected.x);
        EXPECT_EQ(shown.y, c.expected.y);
        EXPECT_EQ(shown.width, c.expected.width);
        EXPECT_EQ(shown.height, c.expected.height);
        EXPECT_EQ(shown.factor, c.expected.factor);
        EXPECT_EQ(shown.exact(), c.exact);
    }
}

TEST(Presentation, AWindowTakes80PercentOfTheDesktopAt4To3ButNoLessThanTheFrameWhereItFits) {
    const struct {
        int desktopWidth, desktopHeight, width, height;
    } cases[] = {
        {1920, 1080, 1152, 864}, {2560, 1440, 1536, 1152},
        {1280, 1024, 1024, 768}, {1024, 768, 818, 614},  // 80% is a little more than the frame
        {1280, 720, 800, 600},  // 80% would be smaller than the frame
        {800, 600, 800, 600},    {640, 480, 640, 480},  // the frame does not fit: the whole desktop
        {800, 480, 640, 480},
    };
    for (const auto& c : cases) {
        const WindowSize size = windowSizeFor(c.desktopWidth, c.desktopHeight);
        EXPECT_EQ(size.width, c.width) << c.desktopWidth << "x" << c.desktopHeight;
        EXPECT_EQ(size.height, c.height) << c.desktopWidth << "x" << c.desktopHeight;
    }
}

}  // namespace
}  // namespace qv
