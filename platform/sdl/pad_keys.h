#pragma once
#include <cstdint>

#include "platform/backend.h"

namespace qv {

// What the game reads from a game controller.
struct PadState {
    bool dpadLeft = false;
    bool dpadRight = false;
    bool a = false;
    bool start = false;
    bool back = false;
    int16_t leftStickX = 0;  // -32768 (left) to 32767 (right)
};

// How far the stick must lean before it steers: half way, so a resting stick that drifts does not.
inline constexpr int16_t stickThreshold = 16384;

// Adds the controller to the snapshot as keys: D-pad and stick steer (Left, Right), A fires
// (Space), Start confirms (Enter), Back quits (Escape). A never confirms: fire held through the end
// of a level would otherwise skip the screens that follow. Keys already down stay down.
void mergePadKeys(const PadState& pad, KeySnapshot& keys);

}  // namespace qv
