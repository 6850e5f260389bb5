#include "app/win_main.h"

#include <string>
#include <utility>

#include "app/data_files.h"
#include "app/high_score.h"
#include "app/level_setup.h"
#include "app/play_level.h"
#include "app/screens.h"
#include "game/game_state.h"
#include "game/object_registry.h"
#include "gfx/image_ids.h"
#include "platform/clock.h"
#include "platform/devices.h"
#include "platform/error_report.h"

namespace qv {

namespace {

constexpr uint32_t pauseBeforeScreen = 200;  // ms after the title and before every attempt

// One attempt after another until no life is left; clearing the last level ends the game too.
void playLevels() {
    while (gameState.lives != 0) {
        markAllDead();
        sweep();
        sleepMilliseconds(pauseBeforeScreen);
        if (gameState.level > levelCount) {
            gameState.lives = 0;
            break;
        }
        setUpLevel(gameState.level);
        playLevel();
    }
}

// Start-up failed: one line for the player, and the exit status that says so.
int failedToStart(const std::string& reason) {
    reportError(reason);
    return 1;
}

}  // namespace

int WinMain() {
    // Every file the game reads is checked before anything is written or shown, so a game started
    // in the wrong folder leaves nothing behind.
    SegmentSounds sounds;
    if (std::string reason; !checkDataFiles(sounds, reason)) return failedToStart(reason);
    loadHighScore();
    if (std::string reason; !startDevices(std::move(sounds), reason)) return failedToStart(reason);
    showTitleScreen();
    sleepMilliseconds(pauseBeforeScreen);
    showMenuScreen();
    playLevels();
    saveHighScore();
    if (gameState.level > levelCount)
        showVictoryScreen();
    else
        showGameOverScreen();
    showFinalScreen();
    // Destroying the registry destroys every object still listed.
    if (ObjectRegistry* registry = ObjectRegistry::instance()) delete registry;
    stopDevices();
    return 0;
}

}  // namespace qv
