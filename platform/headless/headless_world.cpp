/*
 * Runs the game against a clock that is only a number. Presents and sleeps both go through
 * State::advance, which moves the clock and clears the count of keyboard reads, so a loop that
 * polls without either ends in an exception instead of hanging. A frame passes the hash, copy and
 * observer that were asked for before the clock moves. Nested worlds must be destroyed in reverse
 * order, since each puts back the backend and keys it found.
 */
#include "platform/headless/headless_world.h"

#include <stdexcept>

#include "platform/input.h"
#include "platform/png_writer.h"

namespace qv {

namespace {
// Enough for any honest wait: a screen polls once per pass, and a script ends a wait long before.
constexpr uint64_t defaultStuckReadLimit = 1'000'000;

// Frame n ends floor((n + 1) * 1000 / 60) ms after the first began: steps of 16 and 17 ms that
// average exactly a 60 Hz display's period.
uint32_t sixtyHertzStep(uint64_t n) { return static_cast<uint32_t>((n + 1) * 1000 / 60 - n * 1000 / 60); }
}  // namespace

struct HeadlessWorld::State {
    uint32_t ticks = 0;
    uint64_t presents = 0;
    FrameSteps frameSteps;
    KeySnapshot heldKeys{};
    KeySource keySource;
    uint64_t keyboardReads = 0;
    uint64_t readsSinceTimePassed = 0;
    uint64_t stuckReadLimit = defaultStuckReadLimit;
    bool keepingHashes = false;
    std::vector<uint64_t> frameHashes;
    bool keepingLastFrame = false;
    std::unique_ptr<Surface> lastFrame;
    std::function<void(const Surface&)> frameObserver;
    std::vector<CueRecord> cueLog;
    // What was there before this world, put back when it goes.
    Backend* previousBackend = nullptr;
    KeySnapshot previousKeys{};

    // A sleep of 0 ms also clears the read count, while setTicks bypasses this and does not.
    void advance(uint32_t milliseconds) {
        ticks += milliseconds;
        readsSinceTimePassed = 0;
    }
};

HeadlessWorld::HeadlessWorld() : state_(std::make_unique<State>()) {
    state_->previousKeys = keyboardState;
    keyboardState.fill(0);
    state_->previousBackend = installBackend(this);
}

HeadlessWorld::~HeadlessWorld() {
    installBackend(state_->previousBackend);
    keyboardState = state_->previousKeys;
}

bool HeadlessWorld::start(SegmentSounds /*sounds*/, std::string& /*reason*/) { return true; }
void HeadlessWorld::stop() {}

uint32_t HeadlessWorld::ticks() { return state_->ticks; }
void HeadlessWorld::sleep(uint32_t milliseconds) { state_->advance(milliseconds); }

void HeadlessWorld::present(const Surface& frame) {
    State& s = *state_;
    if (s.keepingHashes) s.frameHashes.push_back(hashSurface(frame));
    if (s.keepingLastFrame) keepCopy(s.lastFrame, frame);
    if (s.frameObserver) s.frameObserver(frame);
    // The index is taken before counting, so the first frame is 0. The default steps begin 16, 17,
    // 17, which makes 50 ms after three frames. An observer, called earlier, still sees the tick
    // at which the frame was presented.
    const uint64_t n = s.presents++;
    s.advance(s.frameSteps ? s.frameSteps(n) : sixtyHertzStep(n));
}

void HeadlessWorld::readKeyboard(KeySnapshot& keys) {
    State& s = *state_;
    // Reads up to the limit pass: with a limit of 3, the fourth in a row throws.
    if (++s.readsSinceTimePassed > s.stuckReadLimit)
        throw std::runtime_error("headless world: " + std::to_string(s.stuckReadLimit) +
                                 " keyboard reads without a present or a sleep; the run is stuck in a wait");
    if (s.keySource) {
        // Cleared first, so a source has to set only the keys that are down.
        keys.fill(0);
        s.keySource(s.keyboardReads, keys);
    } else {
        keys = s.heldKeys;
    }
    ++s.keyboardReads;
}

void HeadlessWorld::cue(const SoundCue& cue) { state_->cueLog.push_back({cue, state_->ticks}); }
void HeadlessWorld::soundArrived(Segment /*segment*/, SoundData /*sound*/) {}

void HeadlessWorld::setTicks(uint32_t ticks) { state_->ticks = ticks; }
void HeadlessWorld::setFrameSteps(FrameSteps steps) { state_->frameSteps = std::move(steps); }

void HeadlessWorld::holdKeys(std::initializer_list<uint32_t> codes) {
    // A source would win over held keys in readKeyboard, so it is dropped here.
    state_->keySource = nullptr;
    state_->heldKeys.fill(0);
    // Only the low byte of a code counts: 0x11C holds 0x1C.
    for (uint32_t code : codes) state_->heldKeys[code & 0xFF] = 0x80;
}

// An empty source gives the keyboard back to the keys last held.
void HeadlessWorld::setKeySource(KeySource source) { state_->keySource = std::move(source); }
uint64_t HeadlessWorld::keyboardReads() const { return state_->keyboardReads; }
void HeadlessWorld::setStuckReadLimit(uint64_t reads) { state_->stuckReadLimit = reads; }

uint64_t HeadlessWorld::presents() const { return state_->presents; }
void HeadlessWorld::keepFrameHashes() { state_->keepingHashes = true; }
const std::vector<uint64_t>& HeadlessWorld::frameHashes() const { return state_->frameHashes; }
void HeadlessWorld::keepLastFrame() { state_->keepingLastFrame = true; }
const Surface* HeadlessWorld::lastFrame() const { return state_->lastFrame.get(); }

// Needs keepLastFrame before the present; with no copy kept, the path is left untouched.
bool HeadlessWorld::saveLastFrame(const std::string& path) const {
    const Surface* frame = lastFrame();
    return frame != nullptr && writePng(path, frame->pixels(), frame->width(), frame->height(), frame->pitch());
}

void HeadlessWorld::setFrameObserver(std::function<void(const Surface& frame)> observer) {
    state_->frameObserver = std::move(observer);
}

const std::vector<HeadlessWorld::CueRecord>& HeadlessWorld::cueLog() const { return state_->cueLog; }
void HeadlessWorld::clearCueLog() { state_->cueLog.clear(); }

}  // namespace qv
