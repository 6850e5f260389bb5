#pragma once
#include <map>
#include <string>
#include <vector>

#include "tools/asset_builder/canvas.h"

namespace qv {

// Our pixel font: each glyph a few columns wide and glyphHeight rows high.
class BitmapFont {
public:
    static constexpr int glyphHeight = 7;

    // "glyph X" followed by glyphHeight rows of '#' and '.'; "glyph space" names the blank.
    // Throws AssetError naming the file and line on any fault.
    static BitmapFont parse(const std::string& text, const std::string& fileName);
    static BitmapFont load(const std::string& path);

    // The rows of c; throws std::out_of_range naming the character when the font lacks it.
    const std::vector<std::string>& glyph(char c) const;

private:
    std::map<char, std::vector<std::string>> glyphs_;
};

// How text is inked: a vertical gradient, an optional chiselled edge, outline and drop shadow.
struct TextStyle {
    int scale = 2;  // each font pixel becomes scale x scale
    Color top = rgb(255, 255, 255);
    Color bottom = rgb(255, 255, 255);
    double bevel = 0;  // 0..1: light on the top edge of each stroke, shade on the bottom
    Color outline = transparent;
    int outlineWidth = 0;  // pixels around every stroke
    Color shadow = transparent;
    int shadowOffset = 0;  // pixels down and right
};

// The text as a picture: its ink, then outline and shadow around it.
Canvas renderText(const BitmapFont& font, const std::string& text, const TextStyle& style);

// Draws the rendered text with its top-left corner at (x, y), or centred on centreX.
void drawText(Canvas& target, const BitmapFont& font, const std::string& text, const TextStyle& style, int x, int y);
void drawTextCentred(Canvas& target, const BitmapFont& font, const std::string& text, const TextStyle& style,
                     int centreX, int y);

}  // namespace qv
