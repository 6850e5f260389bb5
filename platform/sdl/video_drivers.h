#pragma once
#include <string>

namespace qv {

// Which of SDL's video drivers the game may start on.
struct VideoDriverChoice {
    // SDL's comma-separated list: the driver SDL_VIDEODRIVER names if it names one (how tests
    // and benchmarks choose the invisible dummy and offscreen drivers), else the system's own
    // window system where it has one that needs no display named (Windows, a web page's canvas), else X11 where DISPLAY
    // is set and Wayland where WAYLAND_DISPLAY is. Empty when there is no display: SDL would
    // otherwise fall back to an invisible driver and the game would run where nobody sees it.
    std::string drivers;
    // True when SDL_VIDEODRIVER chose.
    bool named = false;
    // The displays the list stands for, for messages, e.g. "DISPLAY=:0 or WAYLAND_DISPLAY=wayland-0".
    std::string displays;
};

// True for SDL's drivers that show nothing (dummy, offscreen): no window there is seen, or ever
// holds the focus.
bool isInvisibleVideoDriver(const char* driver);

// systemDriver is SDL's name for the system's own window system ("windows", "emscripten"), or
// nullptr for none.
VideoDriverChoice videoDriversFor(const char* namedDriver, const char* systemDriver, const char* x11Display,
                                  const char* waylandDisplay);
// The same, from this process's environment.
VideoDriverChoice videoDriversFromEnvironment();

}  // namespace qv
