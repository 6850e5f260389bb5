/*
 * Plays whole games from scripted keys, condenses each into an outcome, and converts keys and
 * outcomes to and from replay text. playReplay feeds a KeyScript to the headless world read by
 * read, runs WinMain to its end and digests the frames and cues. formatReplay and parseReplay
 * mirror each other through keyLetters and replayClocks, so a changed letter or clock order makes
 * stored replays unreadable or changes their meaning. loadReplay and saveReplay add the file
 * access.
 */
#include "support/replay.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/game_world.h"
#include "app/win_main.h"
#include "game/game_state.h"
#include "platform/input.h"

namespace qv::test {

namespace {

// The keys a script can hold, with the letter each has in a replay file.
struct KeyLetter {
    KeyBit bit;
    uint32_t code;
    char letter;
};
// One table serves the snapshot, bit and text conversions, so a key added here reaches all three.
// Its order is also the order of the letters in a written token.
constexpr KeyLetter keyLetters[] = {
    {enterBit, keyReturn, 'E'}, {escapeBit, keyEscape, 'X'}, {spaceBit, keySpace, 'S'},
    {leftBit, keyLeft, 'L'},    {rightBit, keyRight, 'R'},
};
constexpr char noKeys = '-';
constexpr size_t keysPerLine = 12;

// 64-bit FNV-1a over the lowest bytes of value, low byte first, so the digest does not depend on
// the machine's byte order.
uint64_t fnv1a(uint64_t hash, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        hash ^= (value >> (8 * i)) & 0xFF;
        hash *= 1099511628211ull;
    }
    return hash;
}
constexpr uint64_t fnvBasis = 14695981039346656037ull;

// Each cue adds exactly six bytes: kind, segment and a four-byte tick. Changing a width or the
// order changes the digest of every log that holds a cue, and with it the stored outcomes.
uint64_t cueDigest(const std::vector<HeadlessWorld::CueRecord>& log) {
    uint64_t digest = fnvBasis;
    for (const HeadlessWorld::CueRecord& record : log) {
        digest = fnv1a(digest, static_cast<uint64_t>(record.cue.kind), 1);
        digest = fnv1a(digest, static_cast<uint64_t>(record.cue.segment), 1);
        digest = fnv1a(digest, record.tick, 4);
    }
    return digest;
}

uint64_t framesDigest(const std::vector<uint64_t>& hashes) {
    uint64_t digest = fnvBasis;
    for (uint64_t hash : hashes) digest = fnv1a(digest, hash, 8);
    return digest;
}

HeadlessWorld::FrameSteps frameStepsOf(ReplayClock clock) {
    switch (clock) {
        case ReplayClock::sixtyHertz: return nullptr;  // the world's own 60 Hz display
        case ReplayClock::fixed33: return [](uint64_t) { return 33u; };
        case ReplayClock::jittered:
            // 5 to 40 ms, scattered so every remainder of every divisor the game uses comes up.
            return [](uint64_t n) {
                // The step depends on n alone, so a jittered replay repeats exactly. z % 36 lies
                // in 0 to 35, which gives the range above.
                uint64_t z = (n + 1) * 0x9E3779B97F4A7C15ull;
                z ^= z >> 31;
                return static_cast<uint32_t>(5 + z % 36);
            };
    }
    return nullptr;
}

std::string keyToken(const KeyRun& run) {
    // Twelve reads with Space and Left down become "12SL", and three reads with nothing down
    // become "3-".
    std::string token = std::to_string(run.reads);
    for (const KeyLetter& key : keyLetters)
        if (run.keys & key.bit) token += key.letter;
    if (run.keys == 0) token += noKeys;
    return token;
}

KeyRun parseKeyToken(const std::string& token) {
    size_t digits = 0;
    while (digits < token.size() && token[digits] >= '0' && token[digits] <= '9') ++digits;
    // A token needs a count and at least one character after it, so "12" and "SL" are both
    // refused.
    if (digits == 0 || digits == token.size()) throw std::runtime_error("bad key run '" + token + "'");
    KeyRun run{std::stoull(token.substr(0, digits)), 0};
    for (size_t i = digits; i < token.size(); ++i) {
        const auto* key = std::find_if(std::begin(keyLetters), std::end(keyLetters),
                                       [&](const KeyLetter& k) { return k.letter == token[i]; });
        // The no-keys sign counts only when it stands alone after the digits: "3-" parses, but
        // "3-S" and "3S-" throw. A repeated letter merely sets its bit again.
        if (key != std::end(keyLetters))
            run.keys |= key->bit;
        else if (token[i] != noKeys || token.size() != digits + 1)
            throw std::runtime_error("bad key run '" + token + "'");
    }
    return run;
}

ReplayOutcome parseOutcome(std::istringstream& fields) {
    ReplayOutcome outcome;
    std::string name;
    // Consumes one label and leaves the stream just before its value. A value that failed to parse
    // makes the next call throw as well.
    auto expect = [&](const char* wanted) {
        if (!(fields >> name) || name != wanted) throw std::runtime_error(std::string("expected '") + wanted + "'");
    };
    expect("score"), fields >> outcome.score;
    expect("level"), fields >> outcome.level;
    expect("lives"), fields >> outcome.lives;
    expect("frames"), fields >> outcome.frames;
    expect("ticks"), fields >> outcome.ticks;
    // Hex stays in force for all three digests, until std::dec ends it after the last one.
    expect("cues"), fields >> std::hex >> outcome.cueDigest;
    expect("last-frame"), fields >> outcome.lastFrame;
    expect("all-frames"), fields >> outcome.allFrames >> std::dec;
    // Only the last value can still have failed unnoticed here. Reaching the end of the line while
    // reading it sets eofbit, which fail() ignores.
    if (fields.fail()) throw std::runtime_error("bad outcome line");
    return outcome;
}

}  // namespace

uint8_t keyBitsOf(const KeySnapshot& keys) {
    uint8_t bits = 0;
    // The high bit, 0x80, marks a key as down; the other bits of the entry are ignored.
    for (const KeyLetter& key : keyLetters)
        if (keys[key.code] & 0x80) bits |= key.bit;
    return bits;
}

void pressKeyBits(uint8_t bits, KeySnapshot& keys) {
    // Only presses keys: one that is already down in the snapshot stays down even when its bit is
    // clear.
    for (const KeyLetter& key : keyLetters)
        if (bits & key.bit) keys[key.code] = 0x80;
}

void appendRead(KeyScript& script, uint8_t keys) {
    // Neighbouring runs therefore differ in their keys: reads of 4, 4 and 0 become the runs {2, 4}
    // and {1, 0}.
    if (!script.empty() && script.back().keys == keys)
        ++script.back().reads;
    else
        script.push_back({1, keys});
}

const char* nameOf(ReplayClock clock) {
    switch (clock) {
        case ReplayClock::sixtyHertz: return "60hz";
        case ReplayClock::fixed33: return "33ms";
        case ReplayClock::jittered: return "jitter";
    }
    return "?";
}

ReplayOutcome playReplay(const KeyScript& keys, ReplayClock clock) {
    GameWorld game;
    // Hashing, clock and key source must be set before WinMain, which plays the whole game before
    // it returns.
    game.world.keepFrameHashes();
    game.world.setFrameSteps(frameStepsOf(clock));
    size_t run = 0;
    // The number of the first read past the current run. For the runs 3S and 2L it is 3, then 5:
    // reads 0 to 2 get Space, reads 3 and 4 get Left, and later reads keep Left because run stops
    // at the last entry. run only moves forward, so reads must arrive in ascending order.
    uint64_t runEnd = keys.empty() ? 0 : keys.front().reads;
    game.world.setKeySource([&](uint64_t read, KeySnapshot& snapshot) {
        if (keys.empty()) return;
        while (read >= runEnd && run + 1 < keys.size()) runEnd += keys[++run].reads;
        pressKeyBits(keys[run].keys, snapshot);
    });
    if (WinMain() != 0) throw std::runtime_error("the game did not start");
    const std::vector<uint64_t>& hashes = game.world.frameHashes();
    // The results are copied out before the destructor of game resets the process state.
    return {gameState.score,
            gameState.level,
            gameState.lives,
            game.world.presents(),
            game.world.ticks(),
            cueDigest(game.world.cueLog()),
            hashes.empty() ? 0 : hashes.back(),
            framesDigest(hashes)};
}

std::string formatOutcome(const ReplayOutcome& o) {
    // With every number at its longest the text takes 173 characters, so it fits with its
    // terminator.
    char text[256];
    std::snprintf(text, sizeof text,
                  "score %u level %u lives %u frames %llu ticks %u cues %016llx last-frame %016llx all-frames %016llx",
                  o.score, o.level, o.lives, static_cast<unsigned long long>(o.frames), o.ticks,
                  static_cast<unsigned long long>(o.cueDigest), static_cast<unsigned long long>(o.lastFrame),
                  static_cast<unsigned long long>(o.allFrames));
    return text;
}

std::string formatReplay(const Replay& replay) {
    std::string text =
        "# A whole game: the keys down at each keyboard read, as runs of reads (E Enter, X Escape,\n"
        "# S Space, L Left, R Right, - none; the last run's keys stay down), then what the game gave\n"
        "# with 60 Hz frames, 33 ms frames and jittered frames. scripts/regenerate_replays.sh rewrites\n"
        "# the outcomes after an intended change.\n";
    // Twenty-five runs give lines of 12, 12 and 1 tokens, each headed "keys"; parseReplay joins
    // them into one script again.
    for (size_t i = 0; i < replay.keys.size(); ++i) {
        text += i % keysPerLine == 0 ? "keys" : "";
        text.append(" ").append(keyToken(replay.keys[i]));
        if (i % keysPerLine == keysPerLine - 1 || i + 1 == replay.keys.size()) text += "\n";
    }
    // An outcome is tied to its clock by index alone, so there must be no more outcomes than
    // replayClocks has entries.
    for (size_t i = 0; i < replay.outcomes.size(); ++i)
        text.append(nameOf(replayClocks[i])).append(" ").append(formatOutcome(replay.outcomes[i])).append("\n");
    return text;
}

Replay parseReplay(const std::string& text) {
    Replay replay;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string head;
        fields >> head;
        if (head == "keys") {
            for (std::string token; fields >> token;) replay.keys.push_back(parseKeyToken(token));
            continue;
        }
        // The count of outcomes read so far tells which clock must come next, so a swapped,
        // repeated or surplus outcome line is refused.
        const size_t index = replay.outcomes.size();
        if (index >= std::size(replayClocks) || head != nameOf(replayClocks[index]))
            throw std::runtime_error("unexpected line '" + line + "'");
        replay.outcomes.push_back(parseOutcome(fields));
    }
    if (replay.keys.empty()) throw std::runtime_error("no keys");
    if (replay.outcomes.size() != std::size(replayClocks)) throw std::runtime_error("an outcome is missing");
    return replay;
}

namespace {
std::string replayFolder() { return std::string(QUORVALEN_SOURCE_DIR) + "/tests/app/replays"; }
std::string replayPath(const std::string& name) { return replayFolder() + "/" + name + ".replay"; }
}  // namespace

std::vector<std::string> replayNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(replayFolder()))
        if (entry.path().extension() == ".replay") names.push_back(entry.path().stem().string());
    // Directory iteration has no fixed order, so sorting is what makes the list repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

Replay loadReplay(const std::string& name) {
    std::ifstream file(replayPath(name));
    if (!file) throw std::runtime_error("cannot read " + replayPath(name));
    std::ostringstream text;
    text << file.rdbuf();
    try {
        return parseReplay(text.str());
    } catch (const std::runtime_error& fault) {
        // The parser knows only the text, so the path is put in front of its message here.
        throw std::runtime_error(replayPath(name) + ": " + fault.what());
    }
}

void saveReplay(const std::string& name, const Replay& replay) {
    std::ofstream file(replayPath(name));
    file << formatReplay(replay);
    // A failed open leaves the stream in a failed state, so this one check covers opening, writing
    // and flushing.
    if (!file.flush()) throw std::runtime_error("cannot write " + replayPath(name));
}

}  // namespace qv::test
