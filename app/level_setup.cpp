/*
 * Builds a level's enemies from two tables, one for formations in rows and one for columns.
 * setUpLevel shows the intro card and waits, then buildFormation looks the level up, and the
 * matching builder creates the enemies and sets the count and time limit in gameState. Nothing
 * here removes old objects, so playLevels clears them beforehand; playLevel starts the level's
 * clock afterwards.
 */
#include "app/level_setup.h"

#include "app/screens.h"
#include "game/game_state.h"
#include "game/new_enemy.h"
#include "game/wrapping_math.h"
#include "gfx/drawing.h"
#include "gfx/image_archive.h"
#include "gfx/image_ids.h"
#include "platform/clock.h"
#include "platform/sound.h"

namespace qv {

namespace {

constexpr uint32_t introCardPause = 1000;  // ms before a key may leave the intro card
constexpr int32_t rowStartX = -1190;  // every row enters from far left of the screen
constexpr int32_t firstRowY = 10;
constexpr int32_t rowMargin = 10;
constexpr int32_t columnStartX = 10;
constexpr int32_t columnStartY = -10;  // columns wait above the top edge

// Three rows: rows 1 and 3 hold rowLength enemies, row 2 one fewer. Steps and offsets count
// enemy widths; the row y values count half enemy heights (so 3h / 2 rounds down).
struct RowLevel {
    uint32_t level;
    ObjectKind kind;
    uint32_t rowLength;
    uint32_t stepWidths;
    uint32_t offsetWidths;
    uint32_t row2HalfHeights;
    uint32_t row3HalfHeights;
    // Must equal 3 * rowLength - 1, as in 11 + 10 + 11 = 32: the attempt is won when enemiesLeft
    // reaches 0.
    uint32_t enemies;
    double timeLimit;  // ms
};
constexpr RowLevel rowLevels[] = {
    {1, ObjectKind::driftEnemy, 11, 2, 1, 3, 6, 32, 30000},
    {2, ObjectKind::descendEnemy, 11, 2, 1, 6, 12, 32, 25000},
    {3, ObjectKind::slowDriftEnemy, 8, 2, 1, 3, 6, 23, 25000},
    {4, ObjectKind::sweepEnemy, 11, 2, 1, 6, 12, 32, 35000},
    {5, ObjectKind::bounceEnemy, 8, 5, 1, 6, 12, 23, 28000},
    {7, ObjectKind::squadEnemy, 8, 3, 2, 4, 8, 23, 40000},
};

// Columns above the screen; the first member built in a column is the lowest.
struct ColumnLevel {
    uint32_t level;
    ObjectKind kind;
    uint32_t columns;
    uint32_t members;
    uint32_t columnStepWidths;
    uint32_t memberStepHeights;
    // Must equal columns * members, as in 3 * 5 = 15 for level 8.
    uint32_t enemies;
    double timeLimit;  // ms
};
constexpr ColumnLevel columnLevels[] = {
    {6, ObjectKind::swarmEnemy, 4, 8, 4, 2, 32, 60000},
    {8, ObjectKind::zigzagEnemy, 3, 5, 6, 4, 15, 30000},
};

void buildRow(const RowLevel& layout, uint32_t length, int32_t startX, int32_t y, uint32_t step) {
    for (uint32_t i = 0; i < length; ++i) newEnemy(layout.kind, advance(startX, i * step), y);
}

// Spacing follows the enemy's image: with w = 40 on level 1 the step is 80, row 1 starts at -1190
// and row 2 at -1150, in the gaps.
void buildRows(const RowLevel& layout) {
    const ImageEntry* image = findImage(imageOf(layout.kind));
    const uint32_t w = image->width;
    const uint32_t h = image->height;
    const uint32_t step = layout.stepWidths * w;
    const int32_t row2X = advance(rowStartX, layout.offsetWidths * w);
    // Multiplies before halving: with h = 25, 3 * 25 / 2 gives 37 and y is 47, while halving first
    // would give 46.
    const auto row2Y = static_cast<int32_t>(layout.row2HalfHeights * h / 2 + rowMargin);
    const auto row3Y = static_cast<int32_t>(layout.row3HalfHeights * h / 2 + rowMargin);
    buildRow(layout, layout.rowLength, rowStartX, firstRowY, step);
    buildRow(layout, layout.rowLength - 1, row2X, row2Y, step);
    buildRow(layout, layout.rowLength, rowStartX, row3Y, step);
    gameState.enemiesLeft = layout.enemies;
    gameState.levelTimeLimit = layout.timeLimit;
}

// With h = 30 on level 6 the member step is 60, so a column runs from y = -10 up to -430.
void buildColumns(const ColumnLevel& layout) {
    const ImageEntry* image = findImage(imageOf(layout.kind));
    const uint32_t columnStep = layout.columnStepWidths * image->width;
    const uint32_t memberStep = layout.memberStepHeights * image->height;
    for (uint32_t c = 0; c < layout.columns; ++c) {
        for (uint32_t r = 0; r < layout.members; ++r)
            newEnemy(layout.kind, advance(columnStartX, c * columnStep), moveBy(columnStartY, -1, r * memberStep));
    }
    gameState.enemiesLeft = layout.enemies;
    gameState.levelTimeLimit = layout.timeLimit;
}

// Levels 1 to 8 each stand in exactly one table; a level in neither would build nothing and keep
// the previous enemiesLeft and levelTimeLimit.
void buildFormation(uint32_t level) {
    for (const RowLevel& layout : rowLevels)
        if (layout.level == level) return buildRows(layout);
    for (const ColumnLevel& layout : columnLevels)
        if (layout.level == level) return buildColumns(layout);
}

}  // namespace

void setUpLevel(uint32_t level) {
    stopAllSound();
    clearFrame();
    drawCentred(introCardImage(level));
    presentFrame();
    playMusic(gongSegment);
    // A key still held ends the wait below at its first poll, so this pause is what keeps the card
    // up.
    sleepMilliseconds(introCardPause);
    waitForEnterOrEscape();
    buildFormation(level);
}

}  // namespace qv
