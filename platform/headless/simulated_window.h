#pragma once
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/glass.h"
#include "platform/headless/headless_world.h"

namespace qv {

// A window for the headless world, for tests of what the player sees. It shows each presented
// frame, can be covered and uncovered like a real window (which spoils its picture until the
// picture is shown again), and switches between fullscreen and a window, all through the same
// glass as the real game's window. It stands in front of the world: constructing it installs it
// as the backend, destroying it puts back the backend that was there before; clock, keys, frames
// and sound stay the world's.
class SimulatedWindow final : public Backend, private FrameScreen {
public:
    explicit SimulatedWindow(HeadlessWorld& world);
    ~SimulatedWindow() override;
    SimulatedWindow(const SimulatedWindow&) = delete;
    SimulatedWindow& operator=(const SimulatedWindow&) = delete;

    bool start(SegmentSounds sounds, std::string& reason) override { return world_.start(std::move(sounds), reason); }
    void stop() override { world_.stop(); }
    uint32_t ticks() override { return world_.ticks(); }
    void sleep(uint32_t milliseconds) override { world_.sleep(milliseconds); }
    void present(const Surface& frame) override;
    void readKeyboard(KeySnapshot& keys) override;
    void cue(const SoundCue& cue) override { world_.cue(cue); }
    void soundArrived(Segment segment, SoundData sound) override { world_.soundArrived(segment, std::move(sound)); }

    // Another window passes over this one and leaves: the window system reports the exposure and
    // the picture holds rubbish until it is shown again.
    void coverAndUncover();
    // What the player sees now (nullptr before the first frame).
    const Surface* picture() const { return picture_.get(); }
    bool fullscreen() const { return fullscreen_; }
    // How often the glass showed a frame again, outside the game's presents.
    int timesShownAgain() const { return timesShownAgain_; }

private:
    void showAgain(const Surface& frame) override;
    void toggleFullscreen() override;
    void showOnPicture(const Surface& frame);

    HeadlessWorld& world_;
    Backend* previousBackend_;
    Glass glass_{*this};
    std::unique_ptr<Surface> picture_;
    bool fullscreen_ = true;
    int timesShownAgain_ = 0;
};

}  // namespace qv
