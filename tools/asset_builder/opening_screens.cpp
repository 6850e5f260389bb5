/*
 * Draws the title picture and the menu background, from back to front: later drawing covers
 * earlier, so the backdrop comes first and text and sprites go on top. Both screens read the
 * shared ScreenArt for font and sprites. The menu leaves room for what the game adds itself,
 * taking those positions from the shared screen layout.
 */
#include "tools/asset_builder/opening_screens.h"

#include <string>

#include "app/screen_layout.h"
#include "gfx/image_ids.h"
#include "tools/asset_builder/backdrop.h"

namespace qv {

namespace {

void drawRosterFrame(Canvas& canvas, const ScreenArt& art) {
    drawPanel(canvas, 12, 8, 184, 472, palette::panelFill, palette::panelBorder);
    // The number follows the layout's roster position for its level, so it moves along if the
    // roster does. The 4 is about half the height of a 5x7 glyph, which centres it on the row.
    for (uint32_t level = 1; level <= levelCount; ++level)
        drawText(canvas, art.font, std::to_string(level), plainStyle(1, palette::cyan), rosterX(level) + 52,
                 rosterCentreY(level) - 4);
    // 104 is the panel's middle, 12 + 184 / 2. The wave count is plain text here and in the rules
    // below, so it does not follow levelCount.
    drawTextCentred(canvas, art.font, "8 WAVES", plainStyle(2, palette::gold), 104, 452);
}

struct KeyLine {
    const char* key;
    const char* action;
};

void drawHowToPlay(Canvas& canvas, const ScreenArt& art) {
    drawPanel(canvas, 236, 128, 548, 262, palette::panelFill, palette::panelBorder);
    drawTextCentred(canvas, art.font, "HOW TO PLAY", plainStyle(3, palette::gold), 510, 144);
    constexpr KeyLine keys[] = {{"LEFT / RIGHT", "STEER YOUR SHIP"}, {"SPACE", "FIRE"}, {"ESC", "GIVE UP"}};
    // y runs on through both lists: keys at 190, 216 and 242, then rules from 280 to 346. An added
    // line pushes the rest down, and the panel ends at 128 + 262 = 390.
    int y = 190;
    for (const KeyLine& line : keys) {
        drawText(canvas, art.font, line.key, plainStyle(2, palette::cyan), 262, y);
        drawText(canvas, art.font, line.action, plainStyle(2, palette::paper), 450, y);
        y += 26;
    }
    constexpr const char* rules[] = {"SHOOT DOWN EVERY ENEMY OF A WAVE", "BEFORE THE TIME BAR RUNS OUT.",
                                     "EACH HIT SCORES 100 x THE LEVEL.", "THREE SHIPS. EIGHT WAVES. GOOD LUCK!"};
    y += 12;
    for (const char* rule : rules) {
        drawTextCentred(canvas, art.font, rule, plainStyle(2, rgb(190, 200, 230)), 510, y);
        y += 22;
    }
}

}  // namespace

Canvas titleScreen(const ScreenArt& art) {
    Canvas canvas = spaceBackdrop(titleImage, rgb(110, 40, 160));
    drawGlow(canvas, 620, 140, 260, rgb(40, 90, 200), 0.25);
    // With its centre at y = 1080 and a radius of 580, only the planet's upper cap shows, from y =
    // 500 down.
    drawPlanet(canvas, 400, 1080, 580, rgb(8, 20, 46), rgb(50, 120, 190), rgb(110, 220, 255));
    drawLogo(canvas, art.font, 12, 400, 96);
    drawTextCentred(canvas, art.font, "DEFEND THE OUTER COLONIES", plainStyle(2, palette::cyan), 400, 214);

    drawFeatured(canvas, art.player.front(), 3, 400, 372, rgb(80, 160, 255));
    // Levels count from 1, so level 6 shows enemies[5].
    constexpr struct { int level, x, y; } escorts[] = {{1, 120, 300}, {6, 680, 290}, {4, 210, 410}, {8, 590, 400}};
    for (const auto& escort : escorts)
        drawFeatured(canvas, art.enemies[escort.level - 1].front(), 2, escort.x, escort.y, rgb(160, 60, 120));

    drawPrompt(canvas, art.font, "PRESS ENTER", 470);
    drawTextCentred(canvas, art.font, "ARROWS STEER  -  SPACE FIRES  -  ESC GIVES UP", plainStyle(2, palette::paper),
                    400, 560);
    return canvas;
}

Canvas menuScreen(const ScreenArt& art) {
    Canvas canvas = spaceBackdrop(menuImage, rgb(30, 60, 150));
    drawRosterFrame(canvas, art);
    drawLogo(canvas, art.font, 7, 510, 34);
    drawHowToPlay(canvas, art);
    drawTextCentred(canvas, art.font, "- PRESS ENTER TO START -", plainStyle(3, palette::gold), 510, 420);
    canvas.fillRect(236, 548, 548, 1, palette::panelBorder);

    const Canvas label = renderText(art.font, "HIGH SCORE", plainStyle(2, palette::gold));
    // Placed by its right edge, 10 pixels before the game's number, so the gap holds whatever the
    // label's width.
    canvas.draw(label, menuHighScoreX - 10 - label.width(), menuHighScoreY);
    return canvas;
}

}  // namespace qv
