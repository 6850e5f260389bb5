#include "app/screens.h"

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
    {4, 30, 40},   {6, 30, 150},  {8, 30, 260},  {10, 30, 370},
    {5, 120, 95},  {7, 120, 205}, {9, 120, 315}, {11, 120, 425},
};

bool enterOrEscapeDown() { return isKeyDown(keyEscape) != 0 || isKeyDown(keyReturn) != 0; }

void drawMenuFrame() {
    clearFrame();
    drawCentred(menuImage);
    for (const RosterEntry& entry : roster) {
        const uint32_t halfHeight = findImage(entry.image)->height / 2;
        drawImage(entry.image, backBuffer, entry.x, static_cast<int32_t>(entry.centreY - halfHeight));
    }
    drawNumber(gameState.highScore, backBuffer, 620, 570);
    presentFrame();
}

// Game over and victory differ only in their picture.
void showClosingScore(uint32_t picture) {
    clearFrame();
    drawCentred(picture);
    drawImage(scoreLabelImage, backBuffer, 10, 570);
    drawNumber(gameState.score, backBuffer, 110, 570);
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
