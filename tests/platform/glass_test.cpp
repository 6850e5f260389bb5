/*
 * Tests what the player's window shows and which keys the game sees while real screens wait for
 * input. The screens block until Enter, so each test acts from inside the key source: it is called
 * at every keyboard read, and there it covers the window, presses keys or notes the state. The
 * window repaints by itself and switches between fullscreen and windowed on Alt with Enter. The
 * tests compare its picture with the last frame the game presented and count presents and repaints
 * separately.
 */
#include "platform/glass.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/level_setup.h"
#include "app/screens.h"
#include "game/game_state.h"
#include "game/object_registry.h"
#include "gfx/image_archive.h"
#include "platform/devices.h"
#include "platform/headless/headless_world.h"
#include "platform/headless/simulated_window.h"
#include "platform/input.h"
#include "support/fixture_archive.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

// Indexes into a KeySnapshot, used like keyReturn and keySpace.
constexpr uint32_t keyLeftAlt = 56;
constexpr uint32_t keyRightAlt = 184;

// The game's screens in the headless world, seen through a simulated window. Every picture is
// filled with its own id, so frames tell apart.
class GlassTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::writeFile(dir.file("quorvalen.egf"), test::archiveBytes(test::colouredFixture()));
        imageArchive = ImageArchive(dir.file("quorvalen.egf"));
        // pictureShowsLastFrame needs the world to keep a frame to compare with.
        world.keepLastFrame();
        std::string reason;
        ASSERT_TRUE(startDevices({}, reason)) << reason;
    }
    // The image archive, the objects and the game state are globals that outlive the fixture, so
    // they are reset here for the next test. Objects are first marked dead and then swept.
    void TearDown() override {
        stopDevices();
        markAllDead();
        sweep();
        gameState = GameState{};
        imageArchive = ImageArchive();
    }
    // The keys of each read, by the number of reads so far; the window's reads count from 0.
    void script(std::function<void(uint64_t read, KeySnapshot& keys)> keys) {
        // The world numbers its reads from its creation on. After 6 reads the next one arrives as
        // number 6 and is passed on as 0, so scripts can be written from 0 even when a test
        // installs several.
        const uint64_t first = world.keyboardReads();
        world.setKeySource([first, keys](uint64_t read, KeySnapshot& snapshot) { keys(read - first, snapshot); });
    }
    bool pictureShowsLastFrame() const {
        // A window without a picture counts as not showing the frame.
        return window.picture() != nullptr && hashSurface(*window.picture()) == hashSurface(*world.lastFrame());
    }

    test::TempDir dir;
    HeadlessWorld world;
    // Refers to world, so it is declared after it and destroyed before it.
    SimulatedWindow window{world};
};

TEST_F(GlassTest, AWindowCoveredWhileAScreenWaitsShowsItsFrameAgainAtTheNextPoll) {
    const struct {
        const char* screen;
        std::function<void()> show;
    } cases[] = {
        {"title", showTitleScreen},
        {"intro card", [] { setUpLevel(1); }},
        {"final screen", showFinalScreen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        const uint64_t framesBefore = world.presents();
        const int shownBefore = window.timesShownAgain();
        bool spoiled = false;
        bool restored = false;
        // Covers at read 2, looks again at read 3 and presses Enter at read 5, which ends the
        // wait. The checks on the picture must be made in here, since show does not return before
        // that.
        script([&](uint64_t read, KeySnapshot& keys) {
            if (read == 2) {
                window.coverAndUncover();
                spoiled = !pictureShowsLastFrame();
            }
            if (read == 3) restored = pictureShowsLastFrame();
            if (read == 5) keys[keyReturn] = 0x80;
        });
        c.show();
        EXPECT_TRUE(spoiled) << "covering the window spoils its picture";
        EXPECT_TRUE(restored) << "the next poll shows the frame again";
        // The repaint comes from the window, so the game's own count of presents rises by one and
        // no more.
        EXPECT_EQ(world.presents(), framesBefore + 1) << "the game presented its frame once";
        EXPECT_EQ(window.timesShownAgain(), shownBefore + 1);
        EXPECT_TRUE(pictureShowsLastFrame());
    }
}

TEST_F(GlassTest, AltEnterSwitchesToAWindowAndBackWhileTheTitleWaitsOnForItsOwnEnter) {
    std::vector<bool> fullscreenAt;
    script([&](uint64_t read, KeySnapshot& keys) {
        // Noted before this read's keys are set, so a chord pressed at read 3 first shows in entry
        // 4, and one at read 10 in entry 11.
        fullscreenAt.push_back(window.fullscreen());
        if ((read >= 2 && read <= 4) || (read >= 9 && read <= 10)) keys[keyLeftAlt] = 0x80;
        if ((read >= 3 && read <= 6) || read == 10) keys[keyReturn] = 0x80;  // Alt let go before Enter at read 5
        if (read == 12) keys[keyReturn] = 0x80;
    });
    showTitleScreen();
    EXPECT_EQ(fullscreenAt.size(), 13u) << "the title waited until the Enter of read 12";
    EXPECT_TRUE(fullscreenAt[3]);
    EXPECT_FALSE(fullscreenAt[4]) << "a window after the first chord";
    EXPECT_FALSE(fullscreenAt[10]);
    EXPECT_TRUE(fullscreenAt[11]) << "fullscreen again after the second";
    EXPECT_EQ(world.presents(), 1u);
    // Each of the two switches shows the kept frame once more.
    EXPECT_EQ(window.timesShownAgain(), 2);
    EXPECT_TRUE(pictureShowsLastFrame());
}

TEST_F(GlassTest, OnlyAnEnterPressedWhileAltIsHeldSwitchesAndThatEnterStaysHiddenUntilReleased) {
    using Keys = std::vector<uint32_t>;
    // reads lists the keys held at each poll, and enterSeen what the game is told about Enter at
    // the same poll. In "Alt let go first" the chord's Enter stays hidden at poll 1 although Alt
    // is up, is released at poll 2, and counts again at poll 3.
    const struct {
        const char* what;
        std::vector<Keys> reads;
        std::vector<bool> enterSeen;
        bool fullscreenAfter;
    } cases[] = {
        {"Alt, then Enter", {{keyLeftAlt}, {keyLeftAlt, keyReturn}, {keyLeftAlt, keyReturn}, {}}, {0, 0, 0, 0}, false},
        {"Alt let go first", {{keyLeftAlt, keyReturn}, {keyReturn}, {}, {keyReturn}}, {0, 0, 0, 1}, false},
        {"right Alt", {{keyRightAlt, keyReturn}, {}}, {0, 0}, false},
        {"Alt onto a held Enter", {{keyReturn}, {keyReturn, keyLeftAlt}}, {1, 1}, true},
        {"Enter alone", {{keyReturn}, {}, {keyReturn}}, {1, 0, 1}, true},
        {"twice while Alt stays down",
         {{keyLeftAlt, keyReturn}, {keyLeftAlt}, {keyLeftAlt, keyReturn}},
         {0, 0, 0},
         true},
    };
    for (const auto& c : cases) {
        // A new window for each case starts fullscreen and with no Enter hidden, so no case
        // depends on the one before.
        SimulatedWindow fresh(world);
        script([&](uint64_t read, KeySnapshot& keys) {
            // The loop below polls once per entry, so read stays within c.reads.
            for (uint32_t code : c.reads[read]) keys[code] = 0x80;
            keys[keySpace] = 0x80;  // other keys pass untouched
        });
        std::vector<bool> seen;
        for (size_t i = 0; i < c.reads.size(); ++i) {
            pollInput();
            seen.push_back(isKeyDown(keyReturn) != 0);
            EXPECT_NE(isKeyDown(keySpace), 0) << c.what;
        }
        EXPECT_EQ(seen, c.enterSeen) << c.what;
        EXPECT_EQ(fresh.fullscreen(), c.fullscreenAfter) << c.what;
    }
}

}  // namespace
}  // namespace qv
