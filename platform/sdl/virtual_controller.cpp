/*
 * Puts a software controller into SDL's joystick list and sets its buttons and axes through SDL's
 * own calls. The constructor attaches and opens it, and unplug closes and detaches it, at the
 * latest from the destructor. While joystick_ is null, press, tilt and unplug do nothing.
 */
#include "platform/sdl/virtual_controller.h"

#include <SDL.h>

namespace qv {

// press and tilt cast these enums straight to SDL's numbers, so an entry lost or added midway must
// not compile.
static_assert(static_cast<int>(VirtualController::Button::dpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(static_cast<int>(VirtualController::Button::start) == SDL_CONTROLLER_BUTTON_START);
static_assert(static_cast<int>(VirtualController::Axis::rightTrigger) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);

VirtualController::VirtualController() {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) return;
    joystick_ = SDL_JoystickOpen(index);
    // unplug returns early without an open handle, so a device that failed to open is detached
    // here.
    if (joystick_ != nullptr)
        instance_ = SDL_JoystickInstanceID(joystick_);
    else
        SDL_JoystickDetachVirtual(index);
}

VirtualController::~VirtualController() { unplug(); }

void VirtualController::press(Button button, bool down) {
    if (joystick_ != nullptr) SDL_JoystickSetVirtualButton(joystick_, static_cast<int>(button), down ? 1 : 0);
}

void VirtualController::tilt(Axis axis, int value) {
    // value must lie within -32768 to 32767, or the cast changes it.
    if (joystick_ != nullptr) SDL_JoystickSetVirtualAxis(joystick_, static_cast<int>(axis), static_cast<Sint16>(value));
}

void VirtualController::unplug() {
    if (joystick_ == nullptr) return;
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    // Device indices shift as controllers come and go; the instance id stays.
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == instance_) {
            SDL_JoystickDetachVirtual(index);
            break;
        }
    }
}

bool keyboardFocusHere() { return SDL_GetKeyboardFocus() != nullptr; }

}  // namespace qv
