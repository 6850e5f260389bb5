#pragma once
#include "platform/surface.h"

namespace qv {

// The 800 x 600 RGB565 frame every drawing operation targets; exists from startDevices to stopDevices.
extern Surface* backBuffer;

inline constexpr int screenWidth = 800;
inline constexpr int screenHeight = 600;

// Starts the installed backend's devices and creates the back buffer. On failure prints one line
// "quorvalen: <reason>" to stderr and returns false.
bool startDevices();
// Releases the back buffer and the backend's devices.
void stopDevices();
// Hands the back buffer to the installed backend to show; returns on its 60 Hz cadence.
void presentBackBuffer();

}  // namespace qv
