#include "platform/sdl/video_drivers.h"

#include <cstdlib>
#include <cstring>

namespace qv {

namespace {
bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

// Windows always has its one window system; a DISPLAY set there (Wine passes on its own) means
// nothing to it. A web page has one display, its canvas, and SDL one driver for it.
#if defined(_WIN32)
constexpr const char* systemVideoDriver = "windows";
#elif defined(__EMSCRIPTEN__)
constexpr const char* systemVideoDriver = "emscripten";
#else
constexpr const char* systemVideoDriver = nullptr;
#endif

void add(VideoDriverChoice& choice, const char* driver, const char* variable, const char* display) {
    if (!isSet(display)) return;
    if (!choice.drivers.empty()) {
        choice.drivers += ',';
        choice.displays += " or ";
    }
    choice.drivers += driver;
    choice.displays.append(variable).append("=").append(display);
}
}  // namespace

bool isInvisibleVideoDriver(const char* driver) {
    return driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

VideoDriverChoice videoDriversFor(const char* namedDriver, const char* systemDriver, const char* x11Display,
                                  const char* waylandDisplay) {
    VideoDriverChoice choice;
    if (isSet(namedDriver)) {
        choice.drivers = namedDriver;
        choice.named = true;
        return choice;
    }
    if (isSet(systemDriver)) {
        choice.drivers = systemDriver;
        return choice;
    }
    // X11 first, as SDL itself prefers: under Wayland that is XWayland, where keys held while
    // another window has the focus still count.
    add(choice, "x11", "DISPLAY", x11Display);
    add(choice, "wayland", "WAYLAND_DISPLAY", waylandDisplay);
    return choice;
}

VideoDriverChoice videoDriversFromEnvironment() {
    return videoDriversFor(std::getenv("SDL_VIDEODRIVER"), systemVideoDriver, std::getenv("DISPLAY"),
                           std::getenv("WAYLAND_DISPLAY"));
}

}  // namespace qv
