#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/sound.h"
#include "platform/sound_data.h"
#include "platform/surface.h"

namespace qv {

// A 256-byte keyboard snapshot indexed by PC set-1 scan code; 0x80 marks a key that is down.
using KeySnapshot = std::array<uint8_t, 256>;

// The seam between the game and the machine. The real game installs the SDL backend; tests,
// benchmarks and simulations install the headless world. Game code never calls this directly:
// it uses the clock, input, sound and device operations, which forward here.
class Backend {
public:
    virtual ~Backend() = default;
    // Opens window, display, input and audio, in that order; the audio plays the six segments'
    // sounds given. On failure returns false and sets reason to one line naming the step or file
    // (without the "quorvalen: " prefix).
    [[nodiscard]] virtual bool start(SegmentSounds sounds, std::string& reason) = 0;
    // Releases everything start opened, in reverse order.
    virtual void stop() = 0;
    // Milliseconds of a monotonic clock, unsigned 32-bit, wrapping.
    virtual uint32_t ticks() = 0;
    // Blocks for the given milliseconds.
    virtual void sleep(uint32_t milliseconds) = 0;
    // Shows the finished frame; returns on a steady 60 Hz cadence.
    virtual void present(const Surface& frame) = 0;
    // Fills the snapshot with the keys down now (and keeps the window alive).
    virtual void readKeyboard(KeySnapshot& keys) = 0;
    // Carries out one sound cue; returns at once.
    virtual void cue(const SoundCue& cue) = 0;
    // The audio takes the sound of a segment that was still arriving when it started, whole.
    virtual void soundArrived(Segment segment, SoundData sound) = 0;
};

// The installed backend; installing replaces the previous one (not owned), which it returns.
Backend* installBackend(Backend* backend);
Backend& backend();

}  // namespace qv
