#include "platform/presentation.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(Presentation, FillsTheHeightAt4To3WithTheLargestWholeEnlargementFirst) {
    struct Case {
        int outputWidth, outputHeight;
        Presentation expected;
        bool exact;
    };
    const Case cases[] = {
        {800, 600, {0, 0, 800, 600, 1}, true},
        {1920, 1080, {240, 0, 1440, 1080, 1}, false},
        {2560, 1440, {320, 0, 1920, 1440, 2}, false},
        {3200, 2400, {0, 0, 3200, 2400, 4}, true},
        {1600, 1200, {0, 0, 1600, 1200, 2}, true},
        {1280, 1024, {0, 32, 1280, 960, 1}, false},  // narrower than 4:3: bars above and below
        {640, 480, {0, 0, 640, 480, 1}, false},      // smaller than the frame: one smooth step down
        {3840, 2160, {480, 0, 2880, 2160, 3}, false},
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

TEST(Presentation, OnTheProcessorTheWholeEnlargementIsCentredAsItIs) {
    struct Case {
        int outputWidth, outputHeight;
        int x, y, width, height;
    };
    const Case cases[] = {
        {1024, 768, 112, 84, 800, 600},  // the dummy driver's desktop
        {1280, 1024, 240, 212, 800, 600},
        {2560, 1440, 480, 120, 1600, 1200},
        {800, 600, 0, 0, 800, 600},
    };
    for (const Case& c : cases) {
        const Presentation shown = wholeEnlargementFor(c.outputWidth, c.outputHeight);
        SCOPED_TRACE(testing::Message() << c.outputWidth << "x" << c.outputHeight);
        EXPECT_EQ(shown.x, c.x);
        EXPECT_EQ(shown.y, c.y);
        EXPECT_EQ(shown.width, c.width);
        EXPECT_EQ(shown.height, c.height);
        EXPECT_TRUE(shown.exact());
    }
}

}  // namespace
}  // namespace qv
