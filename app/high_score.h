#pragma once
#include <cstdint>

namespace qv {

inline constexpr const char* highScoreFileName = "hiscr.dat";

// The check value stored beside a score: score x 0.7071067811865476 + 1234.5, in double precision.
double scoreCheck(uint32_t score);

// Sets gameState.highScore from "hiscr.dat" in the current directory; creates the file with score 1
// when it is missing and rewrites it with score 1 when its check value does not fit its score.
void loadHighScore();
// Writes gameState.score to "hiscr.dat" when it beats gameState.highScore.
void saveHighScore();

}  // namespace qv
