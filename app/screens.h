#pragma once
#include <cstdint>

namespace qv {

// Draws image id on the back buffer with its hot spot on (400 - width / 2, 300 - height / 2).
void drawCentred(uint32_t id);

// Polls until Enter or Escape is down; a key still held from before ends it at the first poll.
void waitForEnterOrEscape();

// The title picture, shown until Enter or Escape.
void showTitleScreen();
// The menu with the enemy roster and the high score, redrawn every pass, with the theme playing;
// the keys are tested before anything is drawn.
void showMenuScreen();
// The game-over picture with the score, then a 200 ms pause and the wait.
void showGameOverScreen();
// The victory picture with the score, then a 200 ms pause and the wait.
void showVictoryScreen();
// The closing picture, then a 200 ms pause and the wait.
void showFinalScreen();

}  // namespace qv
