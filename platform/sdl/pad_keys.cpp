/*
 * Translates controller state into key bytes, which it only ever sets, so D-pad left with the
 * stick held right presses both keys.
 */
#include "platform/sdl/pad_keys.h"

#include "platform/input.h"

namespace qv {

void mergePadKeys(const PadState& pad, KeySnapshot& keys) {
    const auto press = [&keys](uint32_t code, bool down) {
        if (down) keys[code] = 0x80;
    };
    press(keyLeft, pad.dpadLeft || pad.leftStickX <= -stickThreshold);
    press(keyRight, pad.dpadRight || pad.leftStickX >= stickThreshold);
    press(keySpace, pad.a);
    press(keyReturn, pad.start);
    press(keyEscape, pad.back);
}

}  // namespace qv
