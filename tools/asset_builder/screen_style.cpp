/*
 * Holds the look shared by the full-screen pictures: text styles, the starry sky and a few
 * ready-placed elements. The sky comes back as a new canvas, so a picture starts from it. The
 * other drawing functions paint onto the caller's canvas, so their order decides what lies on top.
 */
#include "tools/asset_builder/screen_style.h"

#include <algorithm>

#include "tools/asset_builder/backdrop.h"

namespace qv {

// Outline and shadow grow with the letters but stay at least 2: scale 12 gives 4 and 6, while
// scale 3 would give 1 for both.
TextStyle headlineStyle(int scale, Color top, Color bottom, Color shadow) {
    return {.scale = scale,
            .top = top,
            .bottom = bottom,
            .bevel = 0.4,
            .outline = palette::ink,
            .outlineWidth = std::max(2, scale / 3),
            .shadow = shadow,
            .shadowOffset = std::max(2, scale / 2)};
}

TextStyle plainStyle(int scale, Color colour) {
    return {.scale = scale, .top = colour, .bottom = scaled(colour, 0.8), .outline = palette::ink, .outlineWidth = 1};
}

Canvas spaceBackdrop(uint32_t seed, Color haze) {
    Canvas canvas(screenWidth, screenHeight);
    drawNebula(canvas, seed, haze, 7);
    // seed * 7 + 1 never equals seed, even when it wraps, so haze and stars get different seeds.
    drawStars(canvas, seed * 7 + 1, 650);
    return canvas;
}

void drawLogo(Canvas& canvas, const BitmapFont& font, int scale, int centreX, int y) {
    drawTextCentred(canvas, font, "QUORVALEN",
                    headlineStyle(scale, rgb(255, 250, 170), palette::ember, rgb(150, 40, 170)), centreX, y);
}

void drawPrompt(Canvas& canvas, const BitmapFont& font, const std::string& text, int y) {
    drawTextCentred(canvas, font, "- " + text + " -", plainStyle(3, palette::gold), screenWidth / 2, y);
}

void drawFeatured(Canvas& canvas, const Canvas& sprite, int scale, int centreX, int centreY, Color glowColour) {
    const int width = sprite.width() * scale;
    const int height = sprite.height() * scale;
    // The glow goes down first so that the sprite covers its middle.
    drawGlow(canvas, centreX, centreY, std::max(width, height) * 0.9, glowColour, 0.45);
    canvas.draw(sprite, centreX - width / 2, centreY - height / 2, scale);
}

}  // namespace qv
