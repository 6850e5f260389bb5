#pragma once
#include "platform/sound.h"

namespace qv {

// A web page makes the theme on the device while the game loads (docs/web.md), and the game does
// not wait for it: it starts with the theme still arriving, and the page hands it over when made
// (soundArrived, platform/devices.h). Everywhere else every sound file lies ready before the game
// starts, and a missing one is a fault.
[[nodiscard]] bool soundStillArriving(Segment segment);

}  // namespace qv
