#pragma once
#include <vector>

#include "tools/asset_builder/bitmap_font.h"
#include "tools/asset_builder/canvas.h"

namespace qv {

// Sizes of what the play screen draws through the HUD panel, so its windows fit them.
struct HudContents {
    int digitWidth;
    int digitHeight;
    int iconWidth;
    int iconHeight;
    int barHeight;
};

// The panel along the bottom of the play screen (800 x 26, drawn at (0, 574) over everything):
// transparent windows where the score, the life icons and the time bar show through, labelled.
Canvas hudPanel(const BitmapFont& font, const HudContents& contents);
// The full time bar, red at its left end through yellow to green: as it shrinks, the colour left
// over says how urgent things are.
Canvas timeBar();
// The ten digit images "0" to "9", all of one size.
std::vector<Canvas> digitImages(const BitmapFont& font);
// "SCORE" in the digits' style, drawn before the score on the closing screens.
Canvas scoreLabel(const BitmapFont& font);

}  // namespace qv
