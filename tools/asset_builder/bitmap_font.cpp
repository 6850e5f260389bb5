/*
 * Reads glyph drawings from text and turns strings into pictures. parse fills the glyph map,
 * renderText lays a string out as an InkMask of font cells, and each output pixel is then classed
 * as ink, outline, shadow or nothing by asking that mask. The draw functions render to a temporary
 * canvas and copy its opaque pixels to the target. A character without a glyph ends the rendering
 * with an exception before the target is touched.
 */
#include "tools/asset_builder/bitmap_font.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "tools/asset_builder/asset_error.h"

namespace qv {

BitmapFont BitmapFont::parse(const std::string& text, const std::string& fileName) {
    BitmapFont font;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    // Points at the rows of the glyph being read and is null until the first header. Map entries
    // do not move when others are added, so the pointer stays valid.
    std::vector<std::string>* current = nullptr;
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only '#' followed by a blank starts a comment, so a glyph row such as "#..#" is not
        // skipped. Blank lines are allowed even between the rows of a glyph.
        if (line.empty() || line.rfind("# ", 0) == 0) continue;
        if (line.rfind("glyph ", 0) == 0) {
            // A short glyph is noticed only when the next header arrives, so the reported line is
            // that header's. The check after the loop does the same for the final glyph.
            if (current && current->size() != glyphHeight)
                throw AssetError(fileName, lineNumber, "glyph before is not 7 rows");
            const std::string name = line.substr(6);
            if (name != "space" && name.size() != 1)
                throw AssetError(fileName, lineNumber, "glyph name is one character or \"space\"");
            current = &font.glyphs_[name == "space" ? ' ' : name[0]];
            // A repeated name starts afresh: the later drawing replaces the earlier one.
            current->clear();
            continue;
        }
        if (!current) throw AssetError(fileName, lineNumber, "row before the first glyph");
        if (line.find_first_not_of("#.") != std::string::npos)
            throw AssetError(fileName, lineNumber, "rows hold only '#' and '.'");
        // Refuses an eighth row and any row whose width differs from the glyph's first. InkMask
        // relies on this, as it takes a glyph's width from its first row.
        if (current->size() == glyphHeight || (!current->empty() && current->front().size() != line.size()))
            throw AssetError(fileName, lineNumber, "glyph rows must be 7 rows of one width");
        current->push_back(line);
    }
    if (current && current->size() != glyphHeight) throw AssetError(fileName, lineNumber, "last glyph is not 7 rows");
    return font;
}

BitmapFont BitmapFont::load(const std::string& path) { return parse(readTextFile(path), path); }

const std::vector<std::string>& BitmapFont::glyph(char c) const {
    const auto it = glyphs_.find(c);
    if (it == glyphs_.end()) throw std::out_of_range(std::string("the font has no glyph '") + c + "'");
    return it->second;
}

namespace {

// Which pixels of the text carry ink, with a margin around them for outline and shadow.
class InkMask {
public:
    // Lays the glyphs side by side with one blank column between them. The first pass sizes the
    // grid, the second fills it. Two 5-column glyphs take 6 + 6 - 1 = 11 columns; at scale 2 with
    // margin 1 the mask is 24 pixels wide.
    InkMask(const BitmapFont& font, const std::string& text, int scale, int margin) : scale_(scale), margin_(margin) {
        int columns = 0;
        for (char c : text) columns += static_cast<int>(font.glyph(c).front().size()) + 1;
        // Drops the gap after the last glyph; the lower bound keeps an empty text at 0 columns.
        columns = std::max(columns - 1, 0);
        width_ = columns * scale + 2 * margin;
        height_ = BitmapFont::glyphHeight * scale + 2 * margin;
        cells_.assign(size_t(columns) * BitmapFont::glyphHeight, false);
        int left = 0;
        for (char c : text) {
            const std::vector<std::string>& rows = font.glyph(c);
            for (int y = 0; y < BitmapFont::glyphHeight; ++y)
                for (size_t x = 0; x < rows[y].size(); ++x) cells_[size_t(y) * columns + left + x] = rows[y][x] == '#';
            left += static_cast<int>(rows.front().size()) + 1;
        }
        columns_ = columns;
    }

    int width() const { return width_; }
    int height() const { return height_; }
    // Ink at picture pixel (x, y).
    bool ink(int x, int y) const { return x >= margin_ && y >= margin_ && cell(cellColumn(x), cellRow(y)); }
    bool cell(int column, int row) const {
        return column >= 0 && row >= 0 && column < columns_ && row < BitmapFont::glyphHeight &&
               cells_[size_t(row) * columns_ + column];
    }
    // Division rounds toward zero, so a pixel just left of the margin would also land in column 0.
    // That is why ink compares x and y with the margin first.
    int cellColumn(int x) const { return (x - margin_) / scale_; }
    int cellRow(int y) const { return (y - margin_) / scale_; }
    int offsetInCell(int p) const { return (p - margin_) % scale_; }
    // Ink within radius of (x, y), the test for outline and shadow pixels.
    bool near(int x, int y, int radius) const {
        // The extra radius in the limit rounds the disc out: radius 1 takes in the diagonals (1 +
        // 1 <= 2), while radius 2 leaves out its corners (4 + 4 > 6). Radius 0 tests the pixel
        // alone.
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (dx * dx + dy * dy <= radius * radius + radius && ink(x + dx, y + dy)) return true;
        return false;
    }

private:
    int scale_;
    int margin_;
    int columns_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<bool> cells_;
};

// Colours one ink pixel, whose x and y must not lie in the margin. The bevel touches only cell
// sides without an inked neighbour, so cells that join form one smooth stroke. The top edge wins
// over the bottom, and both win over the left edge, which gets half the light.
Color inkColour(const InkMask& mask, const TextStyle& style, int x, int y, int inkTop, int inkHeight) {
    Color colour = mix(style.top, style.bottom, (y - inkTop + 0.5) / inkHeight);
    if (style.bevel <= 0) return colour;
    // The edge is a quarter of a cell, at least one pixel: 2 pixels at scale 8, 1 at scale 2.
    const int edge = std::max(1, style.scale / 4);
    const int column = mask.cellColumn(x);
    const int row = mask.cellRow(y);
    const int offset = mask.offsetInCell(y);
    if (offset < edge && !mask.cell(column, row - 1)) return mix(colour, rgb(255, 255, 255), style.bevel);
    if (offset >= style.scale - edge && !mask.cell(column, row + 1)) return scaled(colour, 1 - 0.5 * style.bevel);
    if (mask.offsetInCell(x) < edge && !mask.cell(column - 1, row))
        return mix(colour, rgb(255, 255, 255), style.bevel / 2);
    return colour;
}

}  // namespace

Canvas renderText(const BitmapFont& font, const std::string& text, const TextStyle& style) {
    const int margin = style.outlineWidth;
    const InkMask mask(font, text, style.scale, margin);
    // The shadow needs extra room only at the right and bottom. A 5-column glyph at scale 2 with
    // outline 1 and shadow 2 gives 10 + 2 + 2 = 14 by 14 + 2 + 2 = 18 pixels.
    Canvas out(mask.width() + style.shadowOffset, mask.height() + style.shadowOffset);
    const int inkHeight = BitmapFont::glyphHeight * style.scale;
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            // The order of the tests sets the layers: ink hides outline, and outline hides shadow.
            // The shadow uses the outline's width too, so it has the shape of the outlined text.
            if (mask.ink(x, y)) {
                out.set(x, y, inkColour(mask, style, x, y, margin, inkHeight));
            } else if (style.outline.opaque() && mask.near(x, y, style.outlineWidth)) {
                out.set(x, y, style.outline);
            } else if (style.shadow.opaque() && style.shadowOffset > 0 &&
                       mask.near(x - style.shadowOffset, y - style.shadowOffset, style.outlineWidth)) {
                out.set(x, y, style.shadow);
            }
        }
    }
    return out;
}

void drawText(Canvas& target, const BitmapFont& font, const std::string& text, const TextStyle& style, int x, int y) {
    target.draw(renderText(font, text, style), x, y);
}

void drawTextCentred(Canvas& target, const BitmapFont& font, const std::string& text, const TextStyle& style,
                     int centreX, int y) {
    const Canvas rendered = renderText(font, text, style);
    // The width includes outline and shadow, so it is the whole picture that is centred, not the
    // ink alone.
    target.draw(rendered, centreX - rendered.width() / 2, y);
}

}  // namespace qv
