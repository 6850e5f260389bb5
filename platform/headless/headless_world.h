#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/surface.h"

namespace qv {

// The world tests, benchmarks and simulations run the game in: a virtual clock that only sleeps
// and presents advance, a keyboard fed by a script or a callback, presented frames counted (and
// hashed or copied where a test asks), and a log of sound cues. Nothing in it ever waits.
// Constructing one installs it as the backend and starts the keyboard snapshot with every key up;
// destroying it puts back the backend and the snapshot that were there before.
class HeadlessWorld : public Backend {
public:
    struct CueRecord {
        SoundCue cue;
        uint32_t tick;  // virtual clock when the cue was given
    };
    // Called on every keyboard read with the number of reads so far (0 for the first); fills keys.
    using KeySource = std::function<void(uint64_t readIndex, KeySnapshot& keys)>;
    // The milliseconds present number n (0 for the first) takes.
    using FrameSteps = std::function<uint32_t(uint64_t presentIndex)>;

    HeadlessWorld();
    ~HeadlessWorld() override;

    // Plays no sound: the cues are logged, and renderCueLog plays them where a test asks.
    bool start(SegmentSounds sounds, std::string& reason) override;
    void stop() override;
    uint32_t ticks() override;
    void sleep(uint32_t milliseconds) override;
    // Counts the frame and advances the clock by one frame step: by default a 60 Hz frame (16 or
    // 17 ms, averaging 1000/60).
    void present(const Surface& frame) override;
    void readKeyboard(KeySnapshot& keys) override;
    void cue(const SoundCue& cue) override;
    // Nothing arrives late here: the world's sounds are the ones a test renders with.
    void soundArrived(Segment segment, SoundData sound) override;

    // Clock.
    void setTicks(uint32_t ticks);
    // Frame steps other than a 60 Hz display's, from the next present on.
    void setFrameSteps(FrameSteps steps);
    // Keyboard: hold exactly these scan codes from the next read on.
    void holdKeys(std::initializer_list<uint32_t> codes);
    void setKeySource(KeySource source);
    uint64_t keyboardReads() const;
    // A run that reads the keyboard this many times in a row with no present or sleep in between
    // is stuck in a wait that nothing will end: the world throws std::runtime_error.
    void setStuckReadLimit(uint64_t reads);

    // Frames. Hashing or copying a frame costs more than drawing it, so neither happens unless asked.
    uint64_t presents() const;
    // From the next present on, keeps the hash of every presented frame, in order.
    void keepFrameHashes();
    const std::vector<uint64_t>& frameHashes() const;
    // From the next present on, keeps a copy of the last presented frame.
    void keepLastFrame();
    // That copy (nullptr before the first present that was kept).
    const Surface* lastFrame() const;
    // Writes the last presented frame as a PNG; false when there is none or it cannot be written.
    bool saveLastFrame(const std::string& path) const;
    // Calls the observer with every presented frame, for tests that read pixels at given moments.
    void setFrameObserver(std::function<void(const Surface& frame)> observer);

    // Sound.
    const std::vector<CueRecord>& cueLog() const;
    void clearCueLog();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// A 64-bit hash of the visible pixels of a surface, row by row; row padding does not count.
uint64_t hashSurface(const Surface& surface);

}  // namespace qv
