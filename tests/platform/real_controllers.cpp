// Game controllers as the real game reads them: virtual controllers that SDL reports and updates like
// plugged-in ones, read through the real machine's keyboard in a window on an X server (run under
// Xvfb). Each read is a whole pass of the game's input: SDL's events pumped, then the snapshot.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/sdl/pad_keys.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/virtual_controller.h"

extern char** environ;

namespace qv {
namespace {

using Button = VirtualController::Button;
using Axis = VirtualController::Axis;

constexpr uint32_t gameKeys[] = {keyEscape, keyReturn, keySpace, keyLeft, keyRight};

class RealControllers : public testing::Test {
protected:
    static void SetUpTestSuite() {
        machine = new SdlBackend;
        std::string reason;
        ASSERT_TRUE(machine->start({}, reason)) << reason;  // silence: no sound is cued here
    }
    static void TearDownTestSuite() {
        delete machine;
        machine = nullptr;
    }

    // The game's five keys that are down, as the game reads them. The first read takes in what SDL
    // reported (a controller plugged in is opened then), the second sees its effect.
    static std::vector<uint32_t> keysDown() {
        KeySnapshot keys{};
        machine->readKeyboard(keys);
        machine->readKeyboard(keys);
        std::vector<uint32_t> down;
        for (uint32_t key : gameKeys)
            if (keys[key] != 0) down.push_back(key);
        return down;
    }

    static SdlBackend* machine;
};
SdlBackend* RealControllers::machine = nullptr;

const std::vector<uint32_t> nothing;

TEST_F(RealControllers, EachControlCountsAsItsKeyAndNoOtherWhilePluggedInAfterStart) {
    VirtualController pad;
    ASSERT_TRUE(pad.attached());
    struct Case {
        const char* what;
        std::optional<Button> button;
        Axis axis = Axis::leftX;
        int tilt = 0;
        std::vector<uint32_t> down;
    };
    const Case cases[] = {
        {"A fires only", Button::a, {}, 0, {keySpace}},
        {"Start confirms", Button::start, {}, 0, {keyReturn}},
        {"Back gives up", Button::back, {}, 0, {keyEscape}},
        {"D-pad left", Button::dpadLeft, {}, 0, {keyLeft}},
        {"D-pad right", Button::dpadRight, {}, 0, {keyRight}},
        {"stick hard left", {}, Axis::leftX, -32768, {keyLeft}},
        {"stick hard right", {}, Axis::leftX, 32767, {keyRight}},
        {"stick right at the threshold", {}, Axis::leftX, stickThreshold, {keyRight}},
        {"stick left at the threshold", {}, Axis::leftX, -stickThreshold, {keyLeft}},
        {"stick just short of the threshold", {}, Axis::leftX, stickThreshold - 1, {}},
        {"stick just short of the threshold, left", {}, Axis::leftX, -stickThreshold + 1, {}},
        {"stick forward", {}, Axis::leftY, -32768, {}},
        {"right stick", {}, Axis::rightX, 32767, {}},
        {"left trigger", {}, Axis::leftTrigger, 32767, {}},
        {"B", Button::b, {}, 0, {}},
        {"X", Button::x, {}, 0, {}},
        {"Y", Button::y, {}, 0, {}},
        {"D-pad up", Button::dpadUp, {}, 0, {}},
        {"D-pad down", Button::dpadDown, {}, 0, {}},
        {"left shoulder", Button::leftShoulder, {}, 0, {}},
        {"right stick pressed", Button::rightStick, {}, 0, {}},
    };
    for (const Case& c : cases) {
        if (c.button)
            pad.press(*c.button, true);
        else
            pad.tilt(c.axis, c.tilt);
        EXPECT_EQ(keysDown(), c.down) << c.what;
        if (c.button)
            pad.press(*c.button, false);
        else
            pad.tilt(c.axis, 0);
        EXPECT_EQ(keysDown(), nothing) << c.what << ", let go";
    }
}

TEST_F(RealControllers, UnpluggedWhileHeldItsKeysGoUpAndAControllerPluggedInAgainWorks) {
    auto pad = std::make_unique<VirtualController>();
    pad->press(Button::a, true);
    pad->press(Button::dpadLeft, true);
    EXPECT_EQ(keysDown(), (std::vector<uint32_t>{keySpace, keyLeft}));
    pad->unplug();
    EXPECT_EQ(keysDown(), nothing);
    pad = std::make_unique<VirtualController>();
    pad->press(Button::start, true);
    EXPECT_EQ(keysDown(), std::vector<uint32_t>{keyReturn});
}

TEST_F(RealControllers, TwoControllersAtOnceCountTogetherAndEachAlone) {
    VirtualController first;
    VirtualController second;
    first.tilt(Axis::leftX, -32768);
    second.press(Button::a, true);
    EXPECT_EQ(keysDown(), (std::vector<uint32_t>{keySpace, keyLeft}));
    first.unplug();
    EXPECT_EQ(keysDown(), std::vector<uint32_t>{keySpace});
    second.press(Button::a, false);
    EXPECT_EQ(keysDown(), nothing);
}

// Runs a command and waits for it; true when it exits 0.
bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

// Gives the focus to the window of that name once it shows. xdotool walks the window tree, and a
// window that a starting program makes and drops meanwhile fails the walk (BadWindow): it walks again.
bool focusWindowNamed(const std::string& name) {
    for (int walk = 0; walk < 3; ++walk)
        if (run("xdotool search --sync --onlyvisible --name '^" + name + "$' windowfocus --sync")) return true;
    return false;
}

// Reads until SDL hears that the focus is here (or not), for up to five seconds.
bool focusBecomes(bool here, SdlBackend& machine) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    KeySnapshot keys{};
    while (keyboardFocusHere() != here) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        machine.readKeyboard(keys);
    }
    return true;
}

TEST_F(RealControllers, AControllerCountsWhileAnotherWindowHasTheFocusAsTheKeysDo) {
    // Another program's window: ImageMagick's viewer on a plain picture.
    const char* argv[] = {"display", "-title", "another window", "-size", "200x150", "xc:magenta", nullptr};
    pid_t other = 0;
    ASSERT_EQ(posix_spawnp(&other, "display", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    VirtualController pad;

    // Only a window on the screen can take the focus, and a window has its name before it shows.
    ASSERT_TRUE(focusWindowNamed("Quorvalen"));
    ASSERT_TRUE(focusBecomes(true, *machine)) << "the game's window never had the focus";
    pad.press(Button::a, true);
    EXPECT_EQ(keysDown(), std::vector<uint32_t>{keySpace}) << "with the focus";
    pad.press(Button::a, false);
    EXPECT_EQ(keysDown(), nothing);

    ASSERT_TRUE(focusWindowNamed("another window"));
    ASSERT_TRUE(focusBecomes(false, *machine)) << "the game's window kept the focus";
    pad.press(Button::a, true);
    pad.tilt(Axis::leftX, 32767);
    EXPECT_EQ(keysDown(), (std::vector<uint32_t>{keySpace, keyRight})) << "without the focus";
    pad.press(Button::a, false);
    pad.tilt(Axis::leftX, 0);
    EXPECT_EQ(keysDown(), nothing) << "let go without the focus";

    kill(other, SIGTERM);
    waitpid(other, nullptr, 0);
}

}  // namespace
}  // namespace qv
