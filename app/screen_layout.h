#pragma once
#include <cstdint>

namespace qv {

// Where the game draws on its screens. The asset builder cuts the HUD panel's windows and leaves
// the menu's room from the same numbers, so pictures and game cannot drift apart.

// Play screen: the HUD panel along the bottom, and what shows through its windows.
inline constexpr int32_t hudTop = 574;  // the panel's top edge; the player stands on it
inline constexpr int32_t hudWidth = 800;
inline constexpr int32_t hudHeight = 26;
inline constexpr int32_t hudTextY = 579;
inline constexpr int32_t scoreX = 80;
inline constexpr int32_t firstLifeIconX = 724;
inline constexpr int32_t lifeIconSpacing = 19;
inline constexpr int32_t timeBarX = 350;
inline constexpr int32_t timeBarY = 575;
inline constexpr int32_t timeBarFullWidth = 195;

// Menu: the enemy roster in two columns, odd levels left, and the high score.
inline constexpr int32_t rosterLeftX = 30;
inline constexpr int32_t rosterRightX = 120;
inline constexpr int32_t rosterFirstCentreY = 40;
inline constexpr int32_t rosterStepY = 55;
// Where the roster shows the enemy of a level: its column, and its centre, one step below the
// previous level's.
constexpr int32_t rosterX(uint32_t level) { return level % 2 == 1 ? rosterLeftX : rosterRightX; }
constexpr int32_t rosterCentreY(uint32_t level) {
    return rosterFirstCentreY + static_cast<int32_t>(level - 1) * rosterStepY;
}
inline constexpr int32_t menuHighScoreX = 620;
inline constexpr int32_t menuHighScoreY = 570;

// Game over and victory: the score label and the score after it.
inline constexpr int32_t closingScoreLabelX = 10;
inline constexpr int32_t closingScoreX = 110;
inline constexpr int32_t closingScoreY = 570;

}  // namespace qv
