#pragma once
#include <cstdint>

#include "platform/backend.h"

namespace qv {

// PC set-1 scan codes of the keys the game reads.
inline constexpr uint32_t keyEscape = 1;
inline constexpr uint32_t keyReturn = 28;
inline constexpr uint32_t keySpace = 57;
inline constexpr uint32_t keyLeft = 203;
inline constexpr uint32_t keyRight = 205;
// The Alt keys, which make Enter a switch between fullscreen and a window (platform/glass.h).
inline constexpr uint32_t keyLeftAlt = 56;
inline constexpr uint32_t keyRightAlt = 184;  // AltGr too

// The last snapshot; all keys up until the first poll.
extern KeySnapshot keyboardState;

// Takes a fresh keyboard snapshot.
void pollInput();
// 0x80 when the key was down at the last poll, else 0. Only the low eight bits of code count.
int isKeyDown(uint32_t code);

}  // namespace qv
