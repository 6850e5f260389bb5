/*
 * Draws the game's icon once at a large master size and derives every listed size from it.
 * buildGameIcons enlarges the master by repeating pixels, then shrunk averages square blocks of
 * that picture for each size. Each icon comes straight from the enlarged picture, so rounding does
 * not build up from one size to the next.
 */
#include "tools/asset_builder/game_icon.h"

#include "tools/asset_builder/backdrop.h"
#include "tools/asset_builder/pixel_grid.h"

namespace qv {

namespace {

Canvas firstFrame(const std::string& assetsDir, const std::string& name) {
    return loadPixelGrid(assetsDir + "/sprites/" + name + ".txt").front();
}

// A sprite enlarged by scale with its centre at (centreX, centreY).
void drawCentred(Canvas& canvas, const Canvas& sprite, int scale, int centreX, int centreY) {
    // Multiplying before halving keeps odd sizes centred: width 11 at scale 12 moves left by 66,
    // not 60.
    canvas.draw(sprite, centreX - sprite.width() * scale / 2, centreY - sprite.height() * scale / 2, scale);
}

// The icon at iconMasterSize. The ship is scaled by a multiple of 12 so that it stays pixel-sharp
// at 256, 128 and 64 pixels, where a sprite pixel becomes 4, 2 and 1 icon pixels.
Canvas masterIcon(const std::string& assetsDir) {
    constexpr int size = iconMasterSize;
    Canvas canvas(size, size);
    // The gradient fills the whole canvas with opaque colour, so the glows blend onto it and no
    // transparent pixel is left for shrunk to count as black.
    for (int y = 0; y < size; ++y)
        canvas.fillRect(0, y, size, 1, mix(rgb(8, 10, 34), rgb(34, 12, 58), double(y) / size));
    drawNebula(canvas, 17, rgb(90, 60, 200), 4);
    drawGlow(canvas, size * 0.5, size * 0.2, size * 0.35, rgb(80, 255, 120), 0.35);
    drawGlow(canvas, size * 0.5, size * 0.74, size * 0.5, rgb(60, 170, 255), 0.45);
    // A few stars large enough to survive the smaller sizes.
    constexpr struct {
        // Centres are fractions of the icon's size, but the radius is in master pixels.
        double x, y, radius;
    } stars[] = {{0.10, 0.12, 6}, {0.86, 0.08, 5}, {0.90, 0.42, 7}, {0.07, 0.50, 5}, {0.24, 0.33, 4}, {0.74, 0.30, 4}};
    for (const auto& star : stars) canvas.fillCircle(star.x * size, star.y * size, star.radius, rgb(230, 240, 255));

    drawCentred(canvas, firstFrame(assetsDir, "enemy1_drifter"), 6, size / 2, 150);
    drawCentred(canvas, firstFrame(assetsDir, "shot"), 8, size / 2, 330);
    drawCentred(canvas, firstFrame(assetsDir, "player"), 12, size / 2, 560);
    return canvas;
}

}  // namespace

// Each result pixel is the mean of a factor x factor block. Alpha is ignored and the result is
// opaque. Rows and columns left over when factor does not divide the source are dropped.
Canvas shrunk(const Canvas& source, int factor) {
    Canvas result(source.width() / factor, source.height() / factor);
    const int area = factor * factor;
    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < factor; ++dy) {
                for (int dx = 0; dx < factor; ++dx) {
                    const Color c = source.at(x * factor + dx, y * factor + dy);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                }
            }
            // Adding half the area rounds to nearest: with factor 2, a sum of 10 gives (10 + 2) /
            // 4 = 3 rather than 2.
            result.set(
                x, y,
                rgb(uint8_t((r + area / 2) / area), uint8_t((g + area / 2) / area), uint8_t((b + area / 2) / area)));
        }
    }
    return result;
}

std::vector<GameIcon> buildGameIcons(const std::string& assetsDir) {
    constexpr int enlargedSize = iconMasterSize * iconEnlargement;
    Canvas enlarged(enlargedSize, enlargedSize);
    enlarged.draw(masterIcon(assetsDir), 0, 0, iconEnlargement);
    std::vector<GameIcon> icons;
    // The division must come out even for the picture to match its stated size. An enlarged width
    // of 100 and a size of 30 would give factor 3 and a 33-pixel picture. The enlargement adds
    // divisors, which allows sizes that do not divide the master itself.
    for (int size : iconSizes) icons.push_back({size, shrunk(enlarged, enlargedSize / size)});
    return icons;
}

}  // namespace qv
