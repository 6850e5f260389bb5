#include "app/high_score.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/game_state.h"

namespace qv {

namespace {

// A stored check value is accepted when it lies within this distance of the computed one.
constexpr double checkTolerance = 0.001;
constexpr size_t recordSize = 12;  // 4-byte score, 8-byte check value, little-endian
constexpr unsigned char lineFeed = 0x0A;
constexpr unsigned char carriageReturn = 0x0D;
constexpr unsigned char endOfData = 0x1A;

using Record = std::array<unsigned char, recordSize>;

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

// The file's stored form: every 0x0A written as 0x0D 0x0A, as a text-mode stream would.
std::vector<unsigned char> encodeStored(const Record& record) {
    std::vector<unsigned char> stored;
    for (unsigned char byte : record) {
        if (byte == lineFeed) stored.push_back(carriageReturn);
        stored.push_back(byte);
    }
    return stored;
}

// Reads the stored form back: 0x0D 0x0A becomes 0x0A, a lone 0x0D stays, 0x1A ends the data.
std::vector<unsigned char> decodeStored(const std::vector<unsigned char>& stored) {
    std::vector<unsigned char> data;
    for (size_t i = 0; i < stored.size() && data.size() < recordSize; ++i) {
        if (stored[i] == endOfData) break;
        if (stored[i] == carriageReturn && i + 1 < stored.size() && stored[i + 1] == lineFeed) continue;
        data.push_back(stored[i]);
    }
    return data;
}

bool readWholeFile(const char* name, std::vector<unsigned char>& bytes) {
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr) return false;
    unsigned char buffer[64];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    std::fclose(file);
    return true;
}

// Replaces "hiscr.dat" whole: a temporary file in the same directory, flushed to disk, then renamed
// over it, so a crash or a full disk leaves the old file or the new one, never half of one.
void writeRecord(uint32_t score) {
    const std::vector<unsigned char> stored = encodeStored(makeRecord(score, scoreCheck(score)));
    const std::string temporary = std::string(highScoreFileName) + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const bool written = ::write(fd, stored.data(), stored.size()) == static_cast<ssize_t>(stored.size()) &&
                         ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), highScoreFileName) != 0)
        std::remove(temporary.c_str());
}

bool checkFits(uint32_t score, double check) {
    // Written so that a NaN check value is refused too.
    return std::fabs(check - scoreCheck(score)) <= checkTolerance;
}

}  // namespace

double scoreCheck(uint32_t score) { return static_cast<double>(score) * 0.7071067811865476 + 1234.5; }

void loadHighScore() {
    std::vector<unsigned char> stored;
    if (!readWholeFile(highScoreFileName, stored)) {
        writeRecord(1);
        readWholeFile(highScoreFileName, stored);
    }
    // Bytes the file does not supply keep the presets: score 1 and its check value.
    Record record = makeRecord(1, scoreCheck(1));
    const std::vector<unsigned char> data = decodeStored(stored);
    std::copy(data.begin(), data.end(), record.begin());

    uint32_t score = recordScore(record);
    if (!checkFits(score, recordCheck(record))) {
        score = 1;
        writeRecord(score);
    }
    gameState.highScore = score;
}

void saveHighScore() {
    if (gameState.score <= gameState.highScore) return;
    gameState.highScore = gameState.score;
    writeRecord(gameState.score);
}

}  // namespace qv
