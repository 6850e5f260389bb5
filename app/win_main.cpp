#include "app/win_main.h"

#include <cstdio>
#include <string>

#include "app/data_files.h"
#include "app/high_score.h"
#include "app/level_setup.h"
#include "app/play_level.h"
#include "app/screens.h"
#include "game/game_state.h"
#include "game/object_registry.h"
#include "platform/clock.h"
#include "platform/devices.h"

namespace qv {

namespace {

constexpr uint32_t pauseBeforeScreen = 200;  // ms after the title and before every attempt

// One attempt after another until no life is left; clearing the last level ends the game too.
void playLevels() {
    while (gameState.lives != 0) {
        markAllDead();
        sweep();
        sleepMilliseconds(pauseBeforeScreen);
        if (gameState.level > lastLevel) {
            gameState.lives = 0;
            break;
        }
        setUpLevel(gameState.level);
        playLevel();
    }
}

}  // namespace

int WinMain() {
    // Every file the game reads is checked before anything is written or shown, so a game started
    // in the wrong folder leaves nothing behind.
    if (const std::string fault = checkDataFiles(); !fault.empty()) {
        std::fprintf(stderr, "quorvalen: %s\n", fault.c_str());
        return 1;
    }
    loadHighScore();
    if (!startDevices()) return 1;
    showTitleScreen();
    sleepMilliseconds(pauseBeforeScreen);
    showMenuScreen();
    playLevels();
    saveHighScore();
    if (gameState.level > lastLevel)
        showVictoryScreen();
    else
        showGameOverScreen();
    showFinalScreen();
    clearRegistry();
    stopDevices();
    return 0;
}

}  // namespace qv
