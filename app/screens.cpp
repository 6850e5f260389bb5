#include "app/screens.h"

#include "app/screen_layout.h"

#include "game/game_state.h"
#include "gfx/drawing.h"
#include "gfx/image_archive.h"
#include "platform/clock.h"
#include "platform/devices.h"
#include "platform/input.h"
#include "platform/sound.h"

namespace qv {

namespace {

constexpr uint32_t closingPause = 200;  // ms a closing picture stands before keys count

// The menu's enemy roster: odd levels on the left, even levels on the right, 55 pixels apart.
struct RosterEntry {
    uint32_t image;
    int32_t x;
    int32_t centreY;
};
constexpr RosterEntry roster[] = {
    {4, rosterLeftX, rosterFirstCentreY},
    {6, rosterLeftX, rosterFirstCentreY + 2 * rosterStepY},
    {8, rosterLeftX, rosterFirstCentreY + 4 * rosterStepY},
    {10, rosterLeftX, rosterFirstCentreY + 6 * rosterStepY},
    {5, rosterRightX, rosterFirstCentreY + rosterStepY},
    {7, rosterRightX, rosterFirstCentreY + 3 * rosterStepY},
    {9, rosterRightX, rosterFirstCentreY + 5 * rosterStepY},
    {11, rosterRightX, rosterFirstCentreY + 7 * rosterStepY},
};

bool enterOrEscapeDown() { return isKeyDown(keyEscape) != 0 || isKeyDown(keyReturn) != 0; }

void drawMenuFrame() {
    clearFrame();
    drawCentred(menuImage);
    for (const RosterEntry& entry : roster) {
        const uint32_t halfHeight = findImage(entry.image)->height / 2;
        drawImage(entry.image, backBuffer, entry.x, static_cast<int32_t>(entry.centreY - halfHeight));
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
