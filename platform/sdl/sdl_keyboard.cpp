#include "platform/sdl/sdl_keyboard.h"

#include <SDL.h>
#ifdef QUORVALEN_X11
#include <SDL_syswm.h>
#endif

#include <algorithm>
#include <array>

#include "platform/background_keys.h"
#include "platform/sdl/pad_keys.h"
#include "platform/sdl/scan_codes.h"
#include "platform/sdl/video_drivers.h"

namespace qv {

namespace {

// X keycodes are Linux input key codes shifted by 8.
constexpr int xKeycodeOffset = 8;

#ifdef QUORVALEN_X11
_XDisplay* x11DisplayOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return info.info.x11.display;
}

// The X server's key map: one bit per X keycode.
void queryServerKeymap(_XDisplay* display, std::array<char, 32>& map) { XQueryKeymap(display, map.data()); }
#else
// Built without X11: keys count only while the window has the focus.
_XDisplay* x11DisplayOf(SDL_Window*) { return nullptr; }
void queryServerKeymap(_XDisplay*, std::array<char, 32>&) {}
#endif

PadState padStateOf(SDL_GameController* controller) {
    PadState pad;
    pad.dpadLeft = SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    pad.dpadRight = SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    pad.a = SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_A);
    pad.start = SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_START);
    pad.back = SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_BACK);
    pad.leftStickX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
    return pad;
}

}  // namespace

SdlKeyboard::~SdlKeyboard() { close(); }

bool SdlKeyboard::open(SDL_Window* window, std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        reason = std::string("cannot read the keyboard: ") + SDL_GetError();
        return false;
    }
    open_ = true;
    xDisplay_ = x11DisplayOf(window);
    // A controller counts while another window has the focus exactly where the keys do: through the
    // X server's key map, through the system's own (Windows), and where no window ever holds the
    // focus. SDL would otherwise drop its presses then.
    const bool keysCountWithoutFocus =
        xDisplay_ != nullptr || backgroundKeysAvailable() || isInvisibleVideoDriver(SDL_GetCurrentVideoDriver());
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, keysCountWithoutFocus ? "1" : "0");
    // A machine without controller support still plays from the keyboard.
    controllersStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return true;
}

void SdlKeyboard::close() {
    for (SDL_GameController* controller : controllers_) SDL_GameControllerClose(controller);
    controllers_.clear();
    if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (open_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    controllersStarted_ = open_ = false;
    xDisplay_ = nullptr;
}

void SdlKeyboard::read(KeySnapshot& keys) {
    handleDeviceEvents();
    // Nothing else in the queue matters: the close request is ignored and keys are read as state.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // The mouse is read as the devices always were, and nothing uses it.
    SDL_GetRelativeMouseState(nullptr, nullptr);
    keys.fill(0);
    addSdlKeys(keys);
    addServerKeys(keys);
    addBackgroundKeys(keys);
    addControllerKeys(keys);
}

void SdlKeyboard::handleDeviceEvents() {
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_CONTROLLERDEVICEADDED, SDL_CONTROLLERDEVICEADDED) > 0) {
        if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which))
            controllers_.push_back(controller);
    }
    const auto detached = [](SDL_GameController* controller) {
        if (SDL_GameControllerGetAttached(controller)) return false;
        SDL_GameControllerClose(controller);
        return true;
    };
    controllers_.erase(std::remove_if(controllers_.begin(), controllers_.end(), detached), controllers_.end());
}

void SdlKeyboard::addSdlKeys(KeySnapshot& keys) const {
    int count = 0;
    const Uint8* down = SDL_GetKeyboardState(&count);
    for (int usage = 0; usage < count; ++usage) {
        if (!down[usage]) continue;
        if (const uint8_t code = scanCodeFromUsbUsage(usage)) keys[code] = 0x80;
    }
}

void SdlKeyboard::addServerKeys(KeySnapshot& keys) const {
    if (xDisplay_ == nullptr) return;
    std::array<char, 32> map{};
    queryServerKeymap(xDisplay_, map);
    for (int keycode = xKeycodeOffset; keycode < 256; ++keycode) {
        if (!(map[keycode / 8] & (1 << (keycode % 8)))) continue;
        if (const uint8_t code = scanCodeFromLinuxKey(keycode - xKeycodeOffset)) keys[code] = 0x80;
    }
}

void SdlKeyboard::addControllerKeys(KeySnapshot& keys) const {
    for (SDL_GameController* controller : controllers_) mergePadKeys(padStateOf(controller), keys);
}

}  // namespace qv
