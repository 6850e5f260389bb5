#pragma once
#include <memory>

#include "platform/backend.h"
#include "platform/surface.h"

namespace qv {

// What the glass shows frames on: the game's window, or a stand-in for one.
class FrameScreen {
public:
    virtual ~FrameScreen() = default;
    // Shows the frame again at once, bars and all, outside the 60 Hz cadence of presents.
    virtual void showAgain(const Surface& frame) = 0;
    // Fullscreen to a window, or back.
    virtual void toggleFullscreen() = 0;
};

// Keeps what the player sees in step with the game, without the game knowing. The last presented
// frame is kept and shown again whenever the screen may have lost it (covered and uncovered,
// resized, shown again, switched between fullscreen and a window); the game's screens wait for a
// key without drawing, so this happens when the game reads the keyboard. Alt+Enter switches
// between fullscreen and a window, and the game never sees the Enter of it: that Enter stays
// hidden until it is released, even if Alt is let go first.
class Glass {
public:
    explicit Glass(FrameScreen& screen) : screen_(screen) {}

    // Keeps a copy of a frame just presented.
    void keep(const Surface& frame);
    // The screen's picture may be gone: it is shown again at the next refresh.
    void markStale() { stale_ = true; }
    // Takes Alt+Enter out of a keyboard snapshot just read, switching the screen if it is new.
    void filterKeys(KeySnapshot& keys);
    // Shows the kept frame again if the picture may be gone.
    void refresh();

private:
    FrameScreen& screen_;
    std::unique_ptr<Surface> lastFrame_;
    bool stale_ = false;
    bool enterWasDown_ = false;
    bool hidingEnter_ = false;
};

}  // namespace qv
