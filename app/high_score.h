#pragma once
#include <cstdint>
#include <string>

#include "platform/files.h"

namespace qv {

inline constexpr const char* highScoreFileName = "hiscr.dat";

// The check value stored beside a score: score x 0.7071067811865476 + 1234.5, in double precision.
double scoreCheck(uint32_t score);

// What reading a folder's "hiscr.dat" found, and what it did to the file.
enum class HighScoreOutcome {
    kept,  // it holds a score (or nothing at all), and is left as it is
    created,  // there was none: one holding score 1 was written
    reset,  // its check value did not fit its score: score 1 was written over it
    leftAlone,  // it exists but cannot be read: untouched, and nothing may be saved over it
};

struct HighScoreRead {
    uint32_t score = 1;
    HighScoreOutcome outcome = HighScoreOutcome::kept;
};

// Reads "hiscr.dat" in the folder, creating it
// with score 1 when it does not exist and resetting it to score 1 when it does not validate.
// Reads a few dozen bytes at most, and only from a regular file; never blocks. read always holds
// the score to play with, failure or not. Fails when the file cannot be read, or score 1 cannot
// be stored; reason is then the whole line for stderr (without the "quorvalen: " prefix).
[[nodiscard]] bool readHighScoreFile(const Folder& folder, HighScoreRead& read, std::string& reason);

// Stores score in the folder's "hiscr.dat" in its stored form. The file is replaced whole (a
// temporary file of a unique name beside it, flushed, then renamed over it), through symbolic
// links, which stay links; where the folder refuses new files, an existing writable file is
// written in place. On failure reason says why nothing could be stored ("Permission denied").
[[nodiscard]] bool writeHighScoreFile(const Folder& folder, uint32_t score, std::string& reason);

// Sets gameState.highScore from "hiscr.dat" in the current directory, printing one line on stderr
// when something could not be done. A file that exists but cannot be read gives 1 and is never
// saved over during this run.
void loadHighScore();
// Writes gameState.score to "hiscr.dat" when it beats gameState.highScore; a save that cannot
// happen prints one line on stderr and the game goes on.
void saveHighScore();
// Forgets what the last load learnt about "hiscr.dat", as at program start: saves may happen again.
void forgetHighScoreFile();

}  // namespace qv
