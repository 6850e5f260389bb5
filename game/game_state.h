#pragma once
#include <cstdint>

namespace qv {

// The game's score sheet and clock: one process-wide set of counters, read and written directly.
struct GameState {
    uint32_t lives = 3;
    uint32_t level = 1;
    uint32_t score = 0;  // wraps
    uint32_t highScore = 0;
    uint32_t enemiesLeft = 0;
    uint32_t playerHit = 0;  // 0 or 1
    double levelTimeLimit = 0.0;  // milliseconds
    uint32_t frameTime = 0;  // tick count taken at the start of each play frame
    uint32_t levelStartTime = 0;  // tick count at the start of the attempt
};

// Starts at the initial values once per process; the game never resets it (resetProcessState does,
// for tests).
extern GameState gameState;

}  // namespace qv
