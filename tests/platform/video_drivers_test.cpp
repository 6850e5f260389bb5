/*
 * Checks the choice of SDL video drivers from tables of inputs. A driver asked for by name wins
 * over everything, then the system's own driver, and only then the displays of the session. The
 * inputs go in as arguments, so the tests set no environment variables.
 */
#include "platform/sdl/video_drivers.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(VideoDrivers, OnlyADriverNamedTheSystemsOwnOrADisplayTheSessionHas) {
    const struct {
        // Null stands for unset. The expected value lists the drivers, whether the choice came
        // from this name, and the displays as text; with both displays present, x11 comes before
        // wayland.
        const char* named;
        const char* system;
        const char* x11;
        const char* wayland;
        VideoDriverChoice expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, {"", false, ""}},  // no display: nothing to try
        {"", "", "", "", {"", false, ""}},  // set but empty counts as unset
        {nullptr, nullptr, ":0", nullptr, {"x11", false, "DISPLAY=:0"}},
        {nullptr, nullptr, nullptr, "wayland-0", {"wayland", false, "WAYLAND_DISPLAY=wayland-0"}},
        {nullptr, nullptr, ":1", "wayland-1", {"x11,wayland", false, "DISPLAY=:1 or WAYLAND_DISPLAY=wayland-1"}},
        {"dummy", nullptr, nullptr, nullptr, {"dummy", true, ""}},  // tests and benchmarks choose invisible ones
        {"offscreen", nullptr, ":0", nullptr, {"offscreen", true, ""}},
        {nullptr, "windows", nullptr, nullptr, {"windows", false, ""}},  // Windows needs no display named
        {nullptr, "windows", ":0", nullptr, {"windows", false, ""}},  // nor reaches one under Wine
        {"dummy", "windows", nullptr, nullptr, {"dummy", true, ""}},
    };
    for (const auto& c : cases) {
        const VideoDriverChoice choice = videoDriversFor(c.named, c.system, c.x11, c.wayland);
        // Shows null as a dash, so a failing row with unset inputs can be told from the one with
        // empty strings.
        SCOPED_TRACE(testing::Message() << (c.named ? c.named : "-") << " " << (c.system ? c.system : "-") << " "
                                        << (c.x11 ? c.x11 : "-") << " " << (c.wayland ? c.wayland : "-"));
        EXPECT_EQ(choice.drivers, c.expected.drivers);
        EXPECT_EQ(choice.named, c.expected.named);
        EXPECT_EQ(choice.displays, c.expected.displays);
    }
}

TEST(VideoDrivers, OnlyDummyAndOffscreenShowNothing) {
    for (const char* driver : {"dummy", "offscreen"}) EXPECT_TRUE(isInvisibleVideoDriver(driver)) << driver;
    // The last name checks that the whole name is compared, not just its beginning.
    for (const char* driver : {"x11", "wayland", "kmsdrm", "", "dummyx"})
        EXPECT_FALSE(isInvisibleVideoDriver(driver)) << driver;
    EXPECT_FALSE(isInvisibleVideoDriver(nullptr));
}

}  // namespace
}  // namespace qv
