/*
 * Runs the title, menu and closing screens in a headless world and checks what they leave behind:
 * pixels of the last frame, the number of presents, the cue log and the clock. Keys are scripted
 * before each call, since the menu loop and the waits run inside it and would find no key to end
 * them. Unless a test supplies its own pixels, a fixture picture is filled with its image id, so a
 * pixel's value tells which picture was drawn there. Scores reach the screens through the global
 * gameState.
 */
#include <gtest/gtest.h>

#include "app/screens.h"
#include "support/game_world.h"
#include "game/game_state.h"
#include "gfx/image_ids.h"
#include "platform/input.h"

namespace qv {
namespace {

using test::pixelAt;

// world() dereferences game, so a test must call start() first; GoogleTest makes a new fixture,
// with game empty again, for each test.
class ScreensTest : public ::testing::Test {
protected:
    void start(const std::vector<test::FixtureImage>& images) {
        game = std::make_unique<test::GameWorld>(images);
        // The tests dereference lastFrame() unchecked, so frames are kept from here on, before
        // anything is drawn.
        game->world.keepLastFrame();
        game->startDevices();
    }
    HeadlessWorld& world() { return game->world; }
    std::unique_ptr<test::GameWorld> game;
};

TEST_F(ScreensTest, PicturesAreCentredByTheirHalvesRoundedDown) {
    std::vector<test::FixtureImage> images = test::colouredFixture();
    test::FixtureImage wide{menuImage, 1000, 700};  // each pixel holds its column + 1
    for (uint32_t y = 0; y < wide.height; ++y)
        for (uint32_t x = 0; x < wide.width; ++x) wide.pixels.push_back(static_cast<uint16_t>(x + 1));
    for (test::FixtureImage& image : images) {
        if (image.id == titleImage) image.width = 101, image.height = 51;
        if (image.id == menuImage) image = wide;
    }
    start(images);
    world().holdKeys({keyReturn});
    showTitleScreen();
    const Surface& title = *world().lastFrame();
    // Half of 101 is 50 and half of 51 is 25, so the picture starts at 400 - 50 = 350 and 300 - 25
    // = 275 and ends at column 450 and row 325. The two pixels just outside must stay 0, which
    // pins the rounding.
    EXPECT_EQ(pixelAt(title, 350, 275), titleImage);
    EXPECT_EQ(pixelAt(title, 450, 325), titleImage);
    EXPECT_EQ(pixelAt(title, 349, 275), 0);
    EXPECT_EQ(pixelAt(title, 451, 325), 0);

    // The menu is drawn only once Enter is up: at x = 400 - 500 the screen starts at column 100.
    world().setKeySource([](uint64_t read, KeySnapshot& keys) { keys[keyReturn] = read >= 2 ? 0x80 : 0; });
    showMenuScreen();
    const Surface& menu = *world().lastFrame();
    // Screen column 200 shows picture column 300, which holds 301; column 799 shows 899, which
    // holds 900.
    EXPECT_EQ(pixelAt(menu, 200, 0), 301);  // row 0 of the screen is row 50 of the picture
    EXPECT_EQ(pixelAt(menu, 799, 599), 900);
}

TEST_F(ScreensTest, MenuShowsTheRosterAndHighScoreWithTheThemeUntilEnterOrEscape) {
    start(test::colouredFixture());  // enemies 40 x 30
    gameState.highScore = 7;
    const uint64_t first = world().keyboardReads();
    world().setKeySource([first](uint64_t read, KeySnapshot& keys) {
        // Reads are numbered from 0 over the world's whole life, hence the offset from first.
        // Reads first to first + 2 find no key and give the three frames; the fourth finds Escape.
        if (read == first + 3) keys[keyEscape] = 0x80;
    });
    showMenuScreen();
    EXPECT_EQ(world().presents(), 3u) << "a frame per pass, none once the key is down";
    EXPECT_EQ(test::cuesOf(world().cueLog()), (std::vector<SoundCue>{test::cues::themeOn, test::cues::themeOff}));

    const Surface& frame = *world().lastFrame();
    const struct {
        uint32_t level;
        int x, centreY;
    } roster[] = {{1, 30, 40},  {3, 30, 150},  {5, 30, 260},  {7, 30, 370},
                  {2, 120, 95}, {4, 120, 205}, {6, 120, 315}, {8, 120, 425}};
    for (const auto& r : roster) {
        // The level's enemy, 40 x 30, its top at the centre minus 15.
        const uint32_t image = imageOf(enemyOfLevel(r.level));
        // Level 3, centred on row 150, covers rows 135 to 164 and columns 30 to 69; row 134 must
        // not show it.
        EXPECT_EQ(pixelAt(frame, r.x, r.centreY - 15), image) << "level " << r.level;
        EXPECT_EQ(pixelAt(frame, r.x + 39, r.centreY + 14), image) << "level " << r.level;
        EXPECT_NE(pixelAt(frame, r.x, r.centreY - 16), image) << "level " << r.level;
    }
    EXPECT_EQ(pixelAt(frame, 620, 570), 0xFFFF) << "the single digit of the high score";
    EXPECT_EQ(pixelAt(frame, 620 + 13, 570), 0) << "one digit only";
}

TEST_F(ScreensTest, ClosingScreensShowTheirPicturePauseAndWait) {
    start(test::colouredFixture());
    gameState.score = 5;
    const struct {
        const char* name;
        void (*show)();
        uint16_t picture;
        bool withScore;
    } screens[] = {
        {"game over", showGameOverScreen, gameOverImage, true},
        {"victory", showVictoryScreen, victoryImage, true},
        {"final", showFinalScreen, finalImage, false},
    };
    for (const auto& s : screens) {
        world().holdKeys({keyEscape});
        const uint32_t start = world().ticks();
        // All three screens share one world whose counters keep running, so presents and ticks are
        // compared with their values before the call.
        const uint64_t presents = world().presents();
        s.show();
        EXPECT_EQ(world().presents(), presents + 1) << s.name;
        const Surface& frame = *world().lastFrame();
        EXPECT_EQ(pixelAt(frame, 400, 300), s.picture) << s.name;
        EXPECT_EQ(pixelAt(frame, 10, 570), s.withScore ? scoreLabelImage : 0) << s.name;
        EXPECT_EQ(pixelAt(frame, 110, 570), s.withScore ? 0xFFFF : 0) << s.name;
        const uint32_t took = world().ticks() - start;  // one frame, then the pause, then a held key
        EXPECT_TRUE(took == 216 || took == 217) << s.name << " took " << took;
    }
    EXPECT_TRUE(world().cueLog().empty());
}

TEST_F(ScreensTest, WaitPollsUntilEnterOrEscapeAndIgnoresOtherKeys) {
    start(test::colouredFixture());
    for (uint32_t key : {keyReturn, keyEscape}) {
        const uint64_t first = world().keyboardReads();
        world().setKeySource([=](uint64_t read, KeySnapshot& keys) {
            keys[keySpace] = keys[keyLeft] = 0x80;
            if (read >= first + 20) keys[key] = 0x80;
        });
        const uint32_t start = world().ticks();
        waitForEnterOrEscape();
        // Reads first to first + 19 see only Space and Left; read first + 20 sees the key and is
        // the last, which makes 21.
        EXPECT_EQ(world().keyboardReads(), first + 21);
        EXPECT_EQ(world().ticks(), start) << "a busy wait: nothing drawn, no sleep";
    }
}

}  // namespace
}  // namespace qv
