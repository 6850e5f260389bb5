/*
 * Paints haze, stars, planets and panels onto a canvas that the caller owns. drawGlow is the
 * shared building block: a nebula is a pile of glows, and sparkles and the planet's halo use one
 * too. Most of the drawing blends with what is already there, so pictures are built from back to
 * front. The seeded functions start their own generator, so positions and sizes do not depend on
 * earlier calls.
 */
#include "tools/asset_builder/backdrop.h"

#include <algorithm>
#include <cmath>

#include "tools/asset_builder/lcg.h"

namespace qv {

void drawGlow(Canvas& canvas, double cx, double cy, double radius, Color color, double strength) {
    const int top = std::max(0, static_cast<int>(cy - radius));
    const int bottom = std::min(canvas.height() - 1, static_cast<int>(cy + radius));
    const int left = std::max(0, static_cast<int>(cx - radius));
    const int right = std::min(canvas.width() - 1, static_cast<int>(cx + radius));
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            // Distance runs from the pixel's centre, as a fraction of the radius. The squared
            // falloff leaves a quarter of strength halfway out (0.5 * 0.5) and nears 0 at the rim,
            // so no edge shows.
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / radius;
            if (d < 1) canvas.blend(x, y, color, strength * (1 - d) * (1 - d));
        }
    }
}

void drawNebula(Canvas& canvas, uint32_t seed, Color tint, int clouds) {
    Lcg random(seed);
    for (int i = 0; i < clouds; ++i) {
        // Each cloud draws its numbers in a fixed order: x, y, radius, strength. Adding or
        // swapping a draw changes the clouds that follow for the same seed.
        const double x = random.unit() * canvas.width();
        const double y = random.unit() * canvas.height();
        const double radius = 120 + random.unit() * 220;
        drawGlow(canvas, x, y, radius, tint, 0.10 + 0.12 * random.unit());
    }
}

void drawStars(Canvas& canvas, uint32_t seed, int count) {
    constexpr Color tints[] = {rgb(255, 255, 255), rgb(180, 210, 255), rgb(255, 240, 200), rgb(200, 255, 255)};
    Lcg random(seed);
    for (int i = 0; i < count; ++i) {
        const int x = random.below(canvas.width());
        const int y = random.below(canvas.height());
        const Color tint = tints[random.below(4)];
        // The thresholds split the stars into about 75% faint, 21% bright and 4% sparkles. Faint
        // stars blend with the haze, while bright ones replace it.
        const double kind = random.unit();
        if (kind < 0.75) {
            canvas.blend(x, y, tint, 0.25 + 0.3 * random.unit());
        } else if (kind < 0.96) {
            canvas.set(x, y, scaled(tint, 0.7 + 0.3 * random.unit()));
        } else {
            // A sparkle: a bright core, a cross of light and a faint halo.
            drawGlow(canvas, x + 0.5, y + 0.5, 6, tint, 0.35);
            for (int arm = 1; arm <= 3; ++arm) {
                // The arms fade outward: 0.58, 0.36, then 0.14. A fourth step would be negative,
                // which blend ignores.
                const double fade = 0.8 - 0.22 * arm;
                canvas.blend(x - arm, y, tint, fade);
                canvas.blend(x + arm, y, tint, fade);
                canvas.blend(x, y - arm, tint, fade);
                canvas.blend(x, y + arm, tint, fade);
            }
            // Set last, because the halo has already tinted this pixel.
            canvas.set(x, y, rgb(255, 255, 255));
        }
    }
}

void drawPlanet(Canvas& canvas, double cx, double cy, double radius, Color dark, Color light, Color rim) {
    // Painted before the disc, which covers all but the outer part that reaches past the radius.
    drawGlow(canvas, cx, cy, radius * 1.08, rim, 0.5);
    const int top = std::max(0, static_cast<int>(cy - radius));
    const int bottom = std::min(canvas.height() - 1, static_cast<int>(cy + radius));
    for (int y = top; y <= bottom; ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const double dx = (x + 0.5 - cx) / radius;
            const double dy = (y + 0.5 - cy) / radius;
            const double d = std::hypot(dx, dy);
            // Also keeps the square root below from getting a negative argument.
            if (d > 1) continue;
            // Lambert light from the upper left, with a thin bright rim at the edge.
            const double nz = std::sqrt(1 - d * d);
            const double lit = std::clamp(-0.45 * dx - 0.6 * dy + 0.65 * nz, 0.0, 1.0);
            const double bands = 0.06 * std::sin(dy * 38 + std::sin(dx * 6) * 2);
            Color color = mix(dark, light, lit + bands);
            // The high power confines the rim colour to the edge: its weight is about 0.28 at d =
            // 0.9 but only 0.0002 at d = 0.5.
            color = mix(color, rim, std::pow(d, 12));
            // (1 - d) * radius is the distance to the edge in pixels, so only the outermost pixel
            // is partly covered.
            canvas.blend(x, y, color, std::clamp((1 - d) * radius, 0.0, 1.0));
        }
    }
}

void drawPanel(Canvas& canvas, int x, int y, int width, int height, Color fill, Color border) {
    constexpr int cut = 6;
    for (int row = 0; row < height; ++row) {
        // The corners are cut at 45 degrees.
        const int fromTop = row < cut ? cut - row : 0;
        // Counts up toward the last row as fromTop counts down from the first. With height 20, row
        // 13 gives 0, row 14 gives 1 and row 19 gives 6.
        const int fromBottom = row >= height - cut ? row - (height - cut) + 1 : 0;
        const int inset = std::max(fromTop, fromBottom);
        const bool edgeRow = row == 0 || row == height - 1;
        for (int column = inset; column < width - inset; ++column) {
            const bool edge = edgeRow || column == inset || column == width - inset - 1;
            canvas.set(x + column, y + row, edge ? border : fill);
        }
    }
}

}  // namespace qv
