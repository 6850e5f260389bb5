#include "app/screens.h"

#include "app/screen_layout.h"

#include "game/game_state.h"
#include "gfx/drawing.h"
#include "gfx/image_archive.h"
#include "gfx/image_ids.h"
#include "platform/clock.h"
#include "platform/devices.h"
#include "platform/input.h"
#include "platform/sound.h"

namespace qv {

namespace {

constexpr uint32_t closingPause = 200;  // ms a closing picture stands before keys count

bool enterOrEscapeDown() { return isKeyDown(keyEscape) != 0 || isKeyDown(keyReturn) != 0; }

void drawMenuFrame() {
    clearFrame();
    drawCentred(menuImage);
    // The enemy of every level: the left column (odd levels) top to bottom, then the right.
    for (uint32_t firstLevel : {1u, 2u}) {
        for (uint32_t level = firstLevel; level <= levelCount; level += 2) {
            const uint32_t image = imageOf(enemyOfLevel(level));
            const uint32_t halfHeight = findImage(image)->height / 2;
            drawImage(image, backBuffer, rosterX(level), static_cast<int32_t>(rosterCentreY(level) - halfHeight));
        }
    }
    drawNumber(gameState.highScore, backBuffer, menuHighScoreX, menuHighScoreY);
    presentFrame();
}

// Game over and victory differ only in their picture.
void showClosingScore(uint32_t picture) {
    clearFrame();
    drawCentred(picture);
    drawImage(scoreLabelImage, backBuffer, closingScoreLabelX, closingScoreY);
    drawNumber(gameState.score, backBuffer, closingScoreX, closingScoreY);
    presentFrame();
    sleepMilliseconds(closingPause);
    waitForEnterOrEscape();
}

}  // namespace

void drawCentred(uint32_t id) {
    const ImageEntry* image = findImage(id);
    // Unsigned halves, wrapping into a signed position: a picture wider than 800 lands left of 0.
    const auto x = static_cast<int32_t>(uint32_t{screenWidth / 2} - image->width / 2);
    const auto y = static_cast<int32_t>(uint32_t{screenHeight / 2} - image->height / 2);
    drawImage(id, backBuffer, x, y);
}

void waitForEnterOrEscape() {
    do {
        pollInput();
    } while (!enterOrEscapeDown());
}

void showTitleScreen() {
    clearFrame();
    drawCentred(titleImage);
    presentFrame();
    waitForEnterOrEscape();
}

void showMenuScreen() {
    playMusic(themeSegment);
    for (;;) {
        pollInput();
        if (enterOrEscapeDown()) break;
        drawMenuFrame();
    }
    stopMusic(themeSegment);
}

void showGameOverScreen() { showClosingScore(gameOverImage); }

void showVictoryScreen() { showClosingScore(victoryImage); }

void showFinalScreen() {
    clearFrame();
    drawCentred(finalImage);
    presentFrame();
    sleepMilliseconds(closingPause);
    waitForEnterOrEscape();
}

}  // namespace qv
