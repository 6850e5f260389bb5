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
// and presents advance, a keyboard fed by a script or a callback, every presented frame kept as a
// hash (and as a picture on request), and a log of sound cues. Nothing in it ever waits.
// Constructing one installs it as the backend (and resets the keyboard snapshot); destroying it
// uninstalls it.
class HeadlessWorld : public Backend {
public:
    struct CueRecord {
        SoundCue cue;
        uint32_t tick;  // virtual clock when the cue was given
    };
    // Called on every keyboard read with the number of reads so far (0 for the first); fills keys.
    using KeySource = std::function<void(uint64_t readIndex, KeySnapshot& keys)>;

    HeadlessWorld();
    ~HeadlessWorld() override;

    bool start(std::string& reason) override;
    void stop() override;
    uint32_t ticks() override;
    void sleep(uint32_t milliseconds) override;
    // Keeps the frame's hash, advances the clock by one 60 Hz frame (16 or 17 ms, averaging 1000/60).
    void present(const Surface& frame) override;
    void readKeyboard(KeySnapshot& keys) override;
    void cue(const SoundCue& cue) override;

    // Clock.
    void setTicks(uint32_t ticks);
    // Keyboard: hold exactly these scan codes from the next read on.
    void holdKeys(std::initializer_list<uint32_t> codes);
    void setKeySource(KeySource source);
    uint64_t keyboardReads() const;
    // A run that reads the keyboard this many times in a row with no present or sleep in between
    // is stuck in a wait that nothing will end: the world throws std::runtime_error.
    void setStuckReadLimit(uint64_t reads);

    // Frames: an FNV-1a hash of each presented frame's pixels, in order.
    const std::vector<uint64_t>& frameHashes() const;
    // A copy of the last presented frame (nullptr before the first present).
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

// FNV-1a over the visible pixels of a surface, row by row.
uint64_t hashSurface(const Surface& surface);

}  // namespace qv
