#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/asset_builder/bitmap_font.h"
#include "tools/asset_builder/canvas.h"

namespace qv {

inline constexpr int screenWidth = 800;
inline constexpr int screenHeight = 600;

// What the full-screen pictures are drawn from.
struct ScreenArt {
    const BitmapFont& font;
    std::vector<Canvas> player;  // frames of the player's ship
    std::vector<std::vector<Canvas>> enemies;  // frames of the enemy of levels 1 to 8
};

// The house palette of the screens.
namespace palette {
inline constexpr Color gold = rgb(255, 214, 80);
inline constexpr Color ember = rgb(255, 110, 40);
inline constexpr Color ink = rgb(18, 8, 30);
inline constexpr Color cyan = rgb(90, 220, 255);
inline constexpr Color paper = rgb(235, 240, 255);
inline constexpr Color panelFill = rgb(12, 20, 44);
inline constexpr Color panelBorder = rgb(60, 96, 170);
}  // namespace palette

// Big chiselled letters with a coloured drop shadow, for the game's name and headlines.
TextStyle headlineStyle(int scale, Color top, Color bottom, Color shadow);
// Plain outlined text in one colour.
TextStyle plainStyle(int scale, Color colour);

// A black sky with a tinted haze and stars; each picture seeds it with its own image id.
Canvas spaceBackdrop(uint32_t seed, Color haze);
// "QUORVALEN" as the logo, centred on centreX with its top at y.
void drawLogo(Canvas& canvas, const BitmapFont& font, int scale, int centreX, int y);
// The line telling which key goes on, between two arrows, centred on the screen.
void drawPrompt(Canvas& canvas, const BitmapFont& font, const std::string& text, int y);
// A sprite enlarged, centred on (centreX, centreY), with a glow of glowColour behind it.
void drawFeatured(Canvas& canvas, const Canvas& sprite, int scale, int centreX, int centreY, Color glowColour);

}  // namespace qv
