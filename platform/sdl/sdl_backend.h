#pragma once
#include <memory>
#include <string>

#include "platform/sdl/audio_output.h"
#include "platform/backend.h"
#include "platform/sdl/frame_pacer.h"
#include "platform/glass.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_keyboard.h"

namespace qv {

// The real machine: an SDL window and renderer, the keyboard (and controllers), the audio output,
// the monotonic clock, and a flip paced at 60 Hz. The glass keeps the window's picture in step
// with the game between presents: it is looked after whenever the game reads the keyboard or
// sleeps.
class SdlBackend final : public Backend {
public:
    SdlBackend() = default;
    ~SdlBackend() override;

    // Window, then display, then keyboard and mouse, then audio and its segments. A failure
    // releases what was opened; once the window is up and stderr is no terminal, it is also shown
    // in a message box, since nobody would see the line otherwise.
    bool start(SegmentSounds sounds, std::string& reason) override;
    void stop() override;
    uint32_t ticks() override;
    // Looks after the window now and then while it sleeps.
    void sleep(uint32_t milliseconds) override;
    void present(const Surface& frame) override;
    // Yields about a millisecond when called again within the same one: the screens poll in a loop.
    void readKeyboard(KeySnapshot& keys) override;
    void cue(const SoundCue& cue) override;
    void soundArrived(Segment segment, SoundData sound) override;

private:
    bool fail(std::string& reason);
    // Pumps SDL's events and tells the glass when the window may have lost its picture.
    void takeWindowEvents();

    SdlDisplay display_;
    Glass glass_{display_};
    std::unique_ptr<FramePacer> pacer_;
    SdlKeyboard keyboard_;
    std::unique_ptr<AudioOutput> audio_;
    uint32_t lastReadTick_ = 0;
};

}  // namespace qv
