/*
 * Keeps one shared keyboard snapshot that polls refresh and queries read.
 */
#include "platform/input.h"

namespace qv {

KeySnapshot keyboardState{};

void pollInput() { backend().readKeyboard(keyboardState); }

int isKeyDown(uint32_t code) { return keyboardState[code & 0xFF] & 0x80; }

}  // namespace qv
