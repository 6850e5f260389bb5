#pragma once
#include <cstdint>

namespace qv {

// The keyboard snapshot is indexed by PC set-1 scan codes (Escape 1, Enter 28, Space 57, and the
// extended keys with 128 added, such as Left 203 and Right 205). These translate the codes the
// machine reports; 0 means a key the game has no code for.

// From a USB HID keyboard usage, which is what SDL's scancodes are (Escape 0x29, Left 0x50).
uint8_t scanCodeFromUsbUsage(int usage);
// From a Linux input key code (Escape 1, Left 105); X servers report these plus 8.
uint8_t scanCodeFromLinuxKey(int key);

}  // namespace qv
