#pragma once

struct _SDL_Joystick;

namespace qv {

// A game controller that exists only inside this process (SDL's virtual joystick), which SDL then
// reports and updates like one plugged in: for tests of the controller path through SDL's own
// input code. Needs SDL's controller support started, as the real machine's keyboard starts it.
class VirtualController {
public:
    // In the order of SDL's own controller buttons and axes.
    enum class Button {
        a,
        b,
        x,
        y,
        back,
        guide,
        start,
        leftStick,
        rightStick,
        leftShoulder,
        rightShoulder,
        dpadUp,
        dpadDown,
        dpadLeft,
        dpadRight
    };
    enum class Axis { leftX, leftY, rightX, rightY, leftTrigger, rightTrigger };

    // Plugs the controller in; attached() tells whether SDL took it.
    VirtualController();
    ~VirtualController();
    VirtualController(const VirtualController&) = delete;
    VirtualController& operator=(const VirtualController&) = delete;

    bool attached() const { return joystick_ != nullptr; }
    // Takes effect when SDL next pumps its events.
    void press(Button button, bool down);
    void tilt(Axis axis, int value);
    void unplug();

private:
    _SDL_Joystick* joystick_ = nullptr;
    int instance_ = -1;
};

// True when a window of this process has the keyboard focus, as SDL last heard.
bool keyboardFocusHere();

}  // namespace qv
