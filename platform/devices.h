#pragma once
#include <string>

#include "platform/sound_data.h"
#include "platform/surface.h"

namespace qv {

// The 800 x 600 RGB565 frame every drawing operation targets; exists from startDevices to stopDevices.
extern Surface* backBuffer;

inline constexpr int screenWidth = 800;
inline constexpr int screenHeight = 600;

// Starts the installed backend's devices, its audio playing the sounds given, and creates the back
// buffer. On failure returns false with reason naming the step or file that failed.
[[nodiscard]] bool startDevices(SegmentSounds sounds, std::string& reason);
// Releases the back buffer and the backend's devices.
void stopDevices();
// Hands the back buffer to the installed backend to show; returns on its 60 Hz cadence.
void presentBackBuffer();
// Gives the running devices' audio a sound that was still arriving when they started
// (soundStillArriving): its voices play on from where they would be had it been there all along.
// Once the devices have stopped, nothing plays it.
void soundArrived(Segment segment, SoundData sound);

}  // namespace qv
