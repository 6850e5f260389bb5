#pragma once
#include <cstdint>

#include "tools/asset_builder/canvas.h"

namespace qv {

// Deep-space backdrops shared by the full-screen pictures. Everything is seeded, so a picture
// comes out the same on every build.

// Soft coloured haze: a few wide glows in tint, faint enough to keep the stars in front.
void drawNebula(Canvas& canvas, uint32_t seed, Color tint, int clouds);
// Three layers of stars: many faint points, fewer bright ones, and a handful of sparkles.
void drawStars(Canvas& canvas, uint32_t seed, int count);
// A radial glow, strongest (strength, 0..1) at the centre and gone at radius.
void drawGlow(Canvas& canvas, double cx, double cy, double radius, Color color, double strength);
// A lit sphere: dark on the far side, light toward the upper left, a bright atmosphere rim.
void drawPlanet(Canvas& canvas, double cx, double cy, double radius, Color dark, Color light, Color rim);
// A framed panel with cut corners, the frame for text boxes on the screens.
void drawPanel(Canvas& canvas, int x, int y, int width, int height, Color fill, Color border);

}  // namespace qv
