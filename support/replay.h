#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace qv::test {

// Recorded keys, as runs of keyboard reads with the same keys down; after the last run its keys
// stay down until the game ends.
struct KeyRun {
    uint64_t reads;
    uint8_t keys;  // a set of the bits below
};
using KeyScript = std::vector<KeyRun>;

enum KeyBit : uint8_t { enterBit = 1, escapeBit = 2, spaceBit = 4, leftBit = 8, rightBit = 16 };

// The keys of a snapshot that the game reads, as bits; and back.
uint8_t keyBitsOf(const KeySnapshot& keys);
void pressKeyBits(uint8_t bits, KeySnapshot& keys);

// Appends one read's keys, joining it to the last run when the keys are the same.
void appendRead(KeyScript& script, uint8_t keys);

// How the headless clock steps per presented frame.
enum class ReplayClock { sixtyHertz, fixed33, jittered };
inline constexpr ReplayClock replayClocks[] = {ReplayClock::sixtyHertz, ReplayClock::fixed33, ReplayClock::jittered};
const char* nameOf(ReplayClock clock);

// What a whole game gave: the final game state, how many frames and how long, a digest of the
// cue log (cues with their ticks), the hash of the last frame and a digest of every frame's hash.
struct ReplayOutcome {
    uint32_t score = 0;
    uint32_t level = 0;
    uint32_t lives = 0;
    uint64_t frames = 0;
    uint32_t ticks = 0;
    uint64_t cueDigest = 0;
    uint64_t lastFrame = 0;
    uint64_t allFrames = 0;
    bool operator==(const ReplayOutcome&) const = default;
};

// One stored replay: its keys and the outcome under each clock, in the order of replayClocks.
struct Replay {
    KeyScript keys;
    std::vector<ReplayOutcome> outcomes;
};

// Plays a whole game through WinMain on the real archive, keys from the script.
ReplayOutcome playReplay(const KeyScript& keys, ReplayClock clock);

// The replay file's text and back; parsing throws std::runtime_error naming what is wrong.
std::string formatReplay(const Replay& replay);
Replay parseReplay(const std::string& text);
// One outcome as its line's text after the clock's name, e.g. "score 100 level 2 ...".
std::string formatOutcome(const ReplayOutcome& outcome);

// The stored replays, NAME.replay in tests/app/replays/: their names, sorted, and each file.
std::vector<std::string> replayNames();
Replay loadReplay(const std::string& name);
void saveReplay(const std::string& name, const Replay& replay);

}  // namespace qv::test
