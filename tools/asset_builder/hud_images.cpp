#include "tools/asset_builder/hud_images.h"

#include <algorithm>
#include <stdexcept>

#include "app/screen_layout.h"

namespace qv {

namespace {

// The panel's windows must hold the widest score and a full set of lives.
constexpr int scoreDigits = 10;
constexpr int lives = 3;

constexpr Color panelTopColour = rgb(40, 52, 86);
constexpr Color panelBottomColour = rgb(14, 18, 34);
constexpr Color edgeLight = rgb(80, 210, 255);
constexpr Color edgeShade = rgb(28, 90, 130);
constexpr Color windowFrame = rgb(70, 90, 140);
constexpr Color labelColour = rgb(130, 200, 255);

// A transparent window in panel coordinates with a one-pixel frame around it (left, top and
// right always; the bottom only where it fits in the panel).
void cutWindow(Canvas& panel, int left, int top, int right, int bottom) {
    panel.frameRect(left - 1, top - 1, right - left + 2, bottom - top + 2, windowFrame);
    panel.clearRect(left, top, right - left, bottom - top);
}

void label(Canvas& panel, const BitmapFont& font, const std::string& text, int right) {
    const TextStyle style{.scale = 2, .top = labelColour, .bottom = scaled(labelColour, 0.7)};
    const Canvas rendered = renderText(font, text, style);
    panel.draw(rendered, right - rendered.width(), (hudHeight - rendered.height()) / 2 + 1);
}

// Short slanted stripes, the panel's only decoration.
void grille(Canvas& panel, int left, int right) {
    for (int x = left; x < right; x += 6)
        for (int row = 0; row < 12; ++row) panel.set(x + row / 3, 7 + row, rgb(52, 66, 104));
}

}  // namespace

Canvas hudPanel(const BitmapFont& font, const HudContents& contents) {
    Canvas panel(hudWidth, hudHeight);
    for (int row = 0; row < hudHeight; ++row)
        panel.fillRect(0, row, hudWidth, 1, mix(panelTopColour, panelBottomColour, double(row) / hudHeight));
    panel.fillRect(0, 0, hudWidth, 1, edgeLight);
    panel.fillRect(0, 1, hudWidth, 1, edgeShade);

    const int scoreRight = scoreX + scoreDigits * (contents.digitWidth + 1) + 1;
    cutWindow(panel, scoreX - 2, hudTextY - hudTop - 2, scoreRight, hudTextY - hudTop + contents.digitHeight + 2);
    const int iconsRight = firstLifeIconX + (lives - 1) * lifeIconSpacing + contents.iconWidth + 2;
    cutWindow(panel, firstLifeIconX - 2, hudTextY - hudTop - 2, iconsRight,
              hudTextY - hudTop + contents.iconHeight + 2);
    // The bar starts on the panel's second row, so its window opens through the shaded edge line.
    cutWindow(panel, timeBarX - 1, timeBarY - hudTop, timeBarX + timeBarFullWidth + 1,
              timeBarY - hudTop + contents.barHeight + 1);

    label(panel, font, "SCORE", scoreX - 8);
    label(panel, font, "TIME", timeBarX - 8);
    label(panel, font, "LIVES", firstLifeIconX - 8);
    grille(panel, scoreRight + 12, timeBarX - 60);
    grille(panel, timeBarX + timeBarFullWidth + 12, firstLifeIconX - 72);
    return panel;
}

Canvas timeBar() {
    constexpr int height = 18;
    Canvas bar(timeBarFullWidth, height);
    const Color red = rgb(255, 60, 40);
    const Color yellow = rgb(255, 220, 60);
    const Color green = rgb(70, 240, 110);
    for (int x = 0; x < timeBarFullWidth; ++x) {
        const double t = double(x) / (timeBarFullWidth - 1);
        const Color base = t < 0.5 ? mix(red, yellow, t * 2) : mix(yellow, green, t * 2 - 1);
        for (int y = 0; y < height; ++y) {
            // Lit from above like a glass tube; a notch every 8 pixels marks the seconds going by.
            const double light = y < 3 ? 1.35 : y > height - 5 ? 0.6 : 1.0;
            const bool notch = x % 8 == 7;
            bar.set(x, y, scaled(base, notch ? light * 0.55 : light));
        }
    }
    return bar;
}

std::vector<Canvas> digitImages(const BitmapFont& font) {
    const TextStyle style{.scale = 2,
                          .top = rgb(255, 255, 255),
                          .bottom = rgb(255, 200, 60),
                          .outline = rgb(16, 10, 24),
                          .outlineWidth = 1};
    std::vector<Canvas> digits;
    for (char c = '0'; c <= '9'; ++c) digits.push_back(renderText(font, std::string(1, c), style));
    // Every digit glyph is five columns wide; the images must agree so numbers space evenly.
    for (const Canvas& digit : digits)
        if (digit.width() != digits.front().width()) throw std::logic_error("digit glyphs differ in width");
    return digits;
}

Canvas scoreLabel(const BitmapFont& font) {
    const TextStyle style{.scale = 2,
                          .top = rgb(160, 230, 255),
                          .bottom = rgb(60, 150, 255),
                          .outline = rgb(16, 10, 24),
                          .outlineWidth = 1};
    return renderText(font, "SCORE", style);
}

}  // namespace qv
