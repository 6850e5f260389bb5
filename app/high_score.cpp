#include "app/high_score.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "game/game_state.h"
#include "platform/error_report.h"
#include "platform/failure.h"
#include "platform/files.h"

namespace qv {

namespace {

// A stored check value is accepted when it lies within this distance of the computed one.
constexpr double checkTolerance = 0.001;
constexpr size_t recordSize = 12;  // 4-byte score, 8-byte check value, little-endian
// The longest stored form is 24 bytes (every byte a 0x0A); nothing behind that is ever read.
constexpr size_t readLimit = 2 * recordSize + 8;
constexpr unsigned char lineFeed = 0x0A;
constexpr unsigned char carriageReturn = 0x0D;
constexpr unsigned char endOfData = 0x1A;

using Record = std::array<unsigned char, recordSize>;
using Bytes = std::vector<unsigned char>;

// Whether nothing may be saved over "hiscr.dat" in this run: it existed but could not be read.
bool keepUnreadableFile = false;

Record makeRecord(uint32_t score, double check) {
    Record record{};
    uint64_t checkBits = 0;
    std::memcpy(&checkBits, &check, sizeof checkBits);
    for (int i = 0; i < 4; ++i) record[i] = static_cast<unsigned char>(score >> (8 * i));
    for (int i = 0; i < 8; ++i) record[4 + i] = static_cast<unsigned char>(checkBits >> (8 * i));
    return record;
}

uint32_t recordScore(const Record& record) {
    uint32_t score = 0;
    for (int i = 0; i < 4; ++i) score |= uint32_t{record[i]} << (8 * i);
    return score;
}

double recordCheck(const Record& record) {
    uint64_t checkBits = 0;
    for (int i = 0; i < 8; ++i) checkBits |= uint64_t{record[4 + i]} << (8 * i);
    double check = 0;
    std::memcpy(&check, &checkBits, sizeof check);
    return check;
}

bool checkFits(const Record& record) {
    // Written so that a NaN check value is refused too.
    return std::fabs(recordCheck(record) - scoreCheck(recordScore(record))) <= checkTolerance;
}

// The file's stored form: every 0x0A written as 0x0D 0x0A, as a text-mode stream would.
Bytes encodeStored(const Record& record) {
    Bytes stored;
    for (unsigned char byte : record) {
        if (byte == lineFeed) stored.push_back(carriageReturn);
        stored.push_back(byte);
    }
    return stored;
}

// Reads the stored form back: 0x0D 0x0A becomes 0x0A and a lone 0x0D stays. A text-mode read
// also ends the data at a 0x1A; without stopAtEndOfData a 0x1A is data like any other byte.
Bytes decodeStored(const Bytes& stored, bool stopAtEndOfData) {
    Bytes data;
    for (size_t i = 0; i < stored.size() && data.size() < recordSize; ++i) {
        if (stored[i] == endOfData && stopAtEndOfData) break;
        if (stored[i] == carriageReturn && i + 1 < stored.size() && stored[i + 1] == lineFeed) continue;
        data.push_back(stored[i]);
    }
    return data;
}

// The score a stored record holds, if it validates. The game itself stores scores whose bytes
// hold a 0x1A, so a record that a text-mode read would cut short is first taken whole; failing
// that, as a text-mode read sees it, where bytes the file does not supply keep the presets of
// score 1 (so an empty file, or one that starts with 0x1A, stands for score 1).
std::optional<uint32_t> storedScore(const Bytes& stored) {
    if (const Bytes whole = decodeStored(stored, false); whole.size() == recordSize) {
        Record record;
        std::copy(whole.begin(), whole.end(), record.begin());
        if (checkFits(record)) return recordScore(record);
    }
    Record record = makeRecord(1, scoreCheck(1));
    const Bytes textRead = decodeStored(stored, true);
    std::copy(textRead.begin(), textRead.end(), record.begin());
    if (checkFits(record)) return recordScore(record);
    return std::nullopt;
}

std::string cannotSave(const std::string& reason) {
    return std::string(highScoreFileName) + ": cannot save the high score: " + reason;
}

[[nodiscard]] bool leftAlone(const std::string& fault, HighScoreRead& read, std::string& reason) {
    read = {1, HighScoreOutcome::leftAlone};
    return fail(reason, std::string(highScoreFileName) + ": " + fault +
                            "; the high score starts at 1 and this game will not save over it");
}

// Writes score 1 for a file that was missing or damaged.
[[nodiscard]] bool storeScoreOne(const Folder& folder, HighScoreOutcome outcome, HighScoreRead& read,
                                 std::string& reason) {
    read = {1, outcome};
    std::string whyNot;
    if (writeHighScoreFile(folder, 1, whyNot)) return true;
    return fail(reason, cannotSave(whyNot));
}

}  // namespace

double scoreCheck(uint32_t score) { return static_cast<double>(score) * 0.7071067811865476 + 1234.5; }

bool readHighScoreFile(const Folder& folder, HighScoreRead& read, std::string& reason) {
    ReadableFile file;
    std::string fault;
    if (!file.open(folder, highScoreFileName, fault)) {
        // A link to nothing counts as no file: the score goes where the link points.
        if (file.failure() == OpenFailure::absent || file.failure() == OpenFailure::danglingLink)
            return storeScoreOne(folder, HighScoreOutcome::created, read, reason);
        return leftAlone(fault, read, reason);
    }
    Bytes stored(readLimit);
    size_t got = 0;
    const bool readWhole = file.read(stored, got, fault);
    file.close();
    if (!readWhole) return leftAlone(fault, read, reason);
    stored.resize(got);
    if (const std::optional<uint32_t> score = storedScore(stored)) {
        read = {*score, HighScoreOutcome::kept};
        return true;
    }
    return storeScoreOne(folder, HighScoreOutcome::reset, read, reason);
}

bool writeHighScoreFile(const Folder& folder, uint32_t score, std::string& reason) {
    return replaceFile(folder, highScoreFileName, encodeStored(makeRecord(score, scoreCheck(score))), reason);
}

void loadHighScore() {
    HighScoreRead read;
    std::string reason;
    if (!readHighScoreFile(Folder(), read, reason)) reportError(reason);
    keepUnreadableFile = read.outcome == HighScoreOutcome::leftAlone;
    gameState.highScore = read.score;
}

void saveHighScore() {
    if (gameState.score <= gameState.highScore) return;
    gameState.highScore = gameState.score;
    if (keepUnreadableFile) return;
    std::string reason;
    if (!writeHighScoreFile(Folder(), gameState.score, reason)) reportError(cannotSave(reason));
}

void forgetHighScoreFile() { keepUnreadableFile = false; }

}  // namespace qv
