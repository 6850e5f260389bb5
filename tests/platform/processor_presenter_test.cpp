/*
 * Checks that a presenter drawing only what changed leaves the same pixels as one drawing the
 * frame whole. One presenter and one output live through a run of changes, so each partial draw
 * builds on the pixels and the state left by the draw before. After each draw a fresh presenter
 * paints the same frame whole for comparison, and the rectangles from changed() are held against
 * the pixels that really differ. A second test covers whole draws, asked for or brought on by a
 * new output size.
 */
#include "platform/sdl/processor_presenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace qv {
namespace {

// A window's pixels, filled with a colour no draw makes, so that a pixel never drawn shows.
struct Output {
    Output(int width, int height)
        : pixels(static_cast<size_t>(width) * height, 0x00ABCDEF), width(width), height(height) {}
    // The view borrows the vector's memory, so it holds only while this object lives and the
    // vector is not resized. The pitch is in bytes, four to a pixel.
    OutputPixels view() { return {pixels.data(), width, height, width * 4, PixelLayout{}}; }
    // These are built before width and height because they are declared first. The initialiser can
    // still use those names, since there they mean the constructor's parameters.
    std::vector<uint32_t> pixels;
    int width, height;
};

// Right and bottom are exclusive: a rectangle from 0 to 1920 holds column 1919 but not 1920.
bool inside(const std::vector<Rect>& rects, int x, int y) {
    for (const Rect& r : rects)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
}

// One frame to the next: what changes, on an 800 x 600 frame.
struct Change {
    const char* what;
    std::function<bool(int x, int y)> changes;
};

TEST(ProcessorPresenter, DrawsOnlyTheRowsThatChangedAndTheyAddUpToTheWholeFrame) {
    const Change changes[] = {
        {"one row", [](int, int y) { return y == 301; }},
        {"one pixel", [](int x, int y) { return x == 17 && y == 433; }},
        {"the first row", [](int, int y) { return y == 0; }},
        {"the last row", [](int, int y) { return y == 599; }},
        {"a band", [](int x, int y) { return y >= 200 && y < 264 && x > 100 && x < 140; }},
        {"two rows, one apart", [](int, int y) { return y == 100 || y == 102; }},
        {"rows far apart", [](int, int y) { return y % 150 == 7; }},
        {"everything", [](int, int) { return true; }},
        {"nothing", [](int, int) { return false; }},
    };
    const struct {
        int width, height;
    } outputs[] = {{1920, 1080}, {1280, 1024}, {640, 480}, {1366, 768}, {1023, 767}, {400, 300}};
    for (const auto& size : outputs) {
        // The fixed seed gives the same frames on every run, so a failure can be repeated.
        std::mt19937 random(5);
        const auto frame = Surface::create(800, 600);
        ASSERT_TRUE(frame);
        // The surface's pitch is in bytes and its pixels take two each, hence the division by 2 to
        // step a row.
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) frame->pixels()[y * frame->pitch() / 2 + x] = static_cast<uint16_t>(random());
        Output shown(size.width, size.height);
        ProcessorPresenter presenter;
        presenter.draw(*frame, shown.view(), true);
        // Each change in turn on the frame before, as frames follow each other in play.
        for (const Change& change : changes) {
            SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << ", " << change.what);
            // The value XORed in runs from 1 to 0xFFFF and is never 0, so each chosen pixel is
            // sure to differ from the frame before.
            for (int y = 0; y < 600; ++y)
                for (int x = 0; x < 800; ++x)
                    if (change.changes(x, y))
                        frame->pixels()[y * frame->pitch() / 2 + x] ^= static_cast<uint16_t>(1 + random() % 0xFFFF);
            const std::vector<uint32_t> before = shown.pixels;
            presenter.draw(*frame, shown.view(), false);
            Output whole(size.width, size.height);
            ProcessorPresenter().draw(*frame, whole.view(), true);
            EXPECT_TRUE(shown.pixels == whole.pixels) << "differs from the frame drawn whole";
            // Rectangles may cover pixels that stayed the same, but a pixel that changed outside
            // them all would never reach the window.
            int outside = 0;
            for (int y = 0; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x)
                    if (shown.pixels[y * size.width + x] != before[y * size.width + x] &&
                        !inside(presenter.changed(), x, y))
                        ++outside;
            EXPECT_EQ(outside, 0) << "pixels changed outside the rectangles handed on";
            // Made a std::string so that the text is compared and not the addresses of two
            // literals.
            if (change.what == std::string("nothing")) {
                EXPECT_TRUE(presenter.changed().empty());
            }
            // A partial draw hands on strips as wide as the picture and never empty, clear of the
            // bars. On 1920 x 1080 they run from column 240 to 1680.
            const Presentation area = presentationFor(size.width, size.height);
            for (const Rect& r : presenter.changed()) {
                EXPECT_TRUE(r.left == area.x && r.right == area.x + area.width && r.top >= area.y &&
                            r.bottom <= area.y + area.height && r.top < r.bottom)
                    << "rectangle " << r.left << "," << r.top << " to " << r.right << "," << r.bottom;
            }
        }
    }
}

TEST(ProcessorPresenter, AWholeDrawPaintsTheBarsAndHandsOnTheWholeOutput) {
    const auto frame = Surface::create(800, 600);
    ASSERT_TRUE(frame);
    Output shown(1920, 1080);
    ProcessorPresenter presenter;
    presenter.draw(*frame, shown.view(), true);
    ASSERT_EQ(presenter.changed().size(), 1u);
    const Rect all = presenter.changed()[0];
    EXPECT_TRUE(all.left == 0 && all.top == 0 && all.right == 1920 && all.bottom == 1080);
    // A black frame on black bars: nothing of the first colour is left anywhere.
    EXPECT_EQ(std::count(shown.pixels.begin(), shown.pixels.end(), 0xFF000000u), 1920 * 1080);
    // Spoiled, the same frame again is drawn whole, not skipped as unchanged.
    std::fill(shown.pixels.begin(), shown.pixels.end(), 0x00ABCDEF);
    presenter.draw(*frame, shown.view(), true);
    EXPECT_EQ(std::count(shown.pixels.begin(), shown.pixels.end(), 0xFF000000u), 1920 * 1080);
    // A new size is drawn whole even when not asked to.
    Output smaller(1280, 1024);
    // The same presenter last drew at 1920 x 1080, so what it remembers does not fit this output.
    presenter.draw(*frame, smaller.view(), false);
    EXPECT_EQ(std::count(smaller.pixels.begin(), smaller.pixels.end(), 0xFF000000u), 1280 * 1024);
}

}  // namespace
}  // namespace qv
