#include "platform/sdl/video_drivers.h"

#include <cstdlib>
#include <cstring>

namespace qv {

namespace {
bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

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

VideoDriverChoice videoDriversFor(const char* namedDriver, const char* x11Display, const char* waylandDisplay) {
    VideoDriverChoice choice;
    if (isSet(namedDriver)) {
        choice.drivers = namedDriver;
        choice.named = true;
        return choice;
    }
    // X11 first, as SDL itself prefers: under Wayland that is XWayland, where keys held while
    // another window has the focus still count.
    add(choice, "x11", "DISPLAY", x11Display);
    add(choice, "wayland", "WAYLAND_DISPLAY", waylandDisplay);
    return choice;
}

VideoDriverChoice videoDriversFromEnvironment() {
#ifdef __EMSCRIPTEN__
    // A web page has one display, its canvas, and SDL one driver for it.
    return {"emscripten", false, "the page's canvas"};
#else
    return videoDriversFor(std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
#endif
}

}  // namespace qv
