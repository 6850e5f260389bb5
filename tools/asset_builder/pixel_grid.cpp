/*
 * Turns the text description of a sprite into one canvas per frame. GridParser collects settings,
 * palette and rows into a GridSource, then parsePixelGrid checks that the frames agree in size and
 * render draws each one. Drawing starts only after the last line is read, so scale, mirror and
 * outline apply to all frames wherever they stand, while a colour must be defined before the first
 * row that uses it.
 */
#include "tools/asset_builder/pixel_grid.h"

#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "tools/asset_builder/asset_error.h"

namespace qv {

namespace {

struct GridSource {
    int scale = 1;
    bool mirror = false;
    std::optional<Color> outline;
    // The dot is preset as the empty cell, and parseLine refuses to redefine it.
    std::map<char, Color> palette{{'.', transparent}};
    std::vector<std::vector<std::string>> frames;
};

class GridParser {
public:
    GridParser(const std::string& fileName) : fileName_(fileName) {}

    GridSource parse(const std::string& text) {
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            ++lineNumber_;
            // Files with Windows line ends leave a '\r' here, which would otherwise count as a
            // cell and make blank lines look filled.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // A row cannot begin with '#', even where '#' is a colour key, because it would be
            // skipped as a comment.
            if (line.empty() || line[0] == '#') continue;
            parseLine(line);
        }
        if (source_.frames.empty()) fail("no frame");
        return source_;
    }

private:
    void parseLine(const std::string& line) {
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        if (keyword == "frame") {
            source_.frames.emplace_back();
        } else if (keyword == "scale") {
            if (!(words >> source_.scale) || source_.scale < 1 || source_.scale > 16) fail("scale must be 1 to 16");
        } else if (keyword == "mirror") {
            source_.mirror = true;
        } else if (keyword == "outline") {
            source_.outline = colour(words);
        } else if (keyword == "colour") {
            std::string key;
            words >> key;
            if (key.size() != 1 || key == ".") fail("a colour key is one character other than '.'");
            // Giving a key a second time replaces its colour, also for rows already read.
            source_.palette[key[0]] = colour(words);
        } else if (line.find(' ') == std::string::npos && !source_.frames.empty()) {
            addRow(line);
        } else {
            fail("unknown line: " + line);
        }
    }

    Color colour(std::istringstream& words) {
        std::string hex;
        words >> hex;
        try {
            return parseHexColor(hex);
        } catch (const std::invalid_argument& error) {
            // Rethrows the fault with file and line; as fail never returns, no value is needed
            // after the catch.
            fail(error.what());
        }
    }

    void addRow(const std::string& row) {
        for (char cell : row)
            if (!source_.palette.count(cell)) fail(std::string("colour '") + cell + "' is not in the palette");
        std::vector<std::string>& frame = source_.frames.back();
        // The first row sets the width within its frame only; parsePixelGrid compares the frames
        // with one another.
        if (!frame.empty() && frame.front().size() != row.size()) fail("row is not as wide as the first row");
        frame.push_back(row);
    }

    [[noreturn]] void fail(const std::string& message) { throw AssetError(fileName_, lineNumber_, message); }

    std::string fileName_;
    int lineNumber_ = 0;
    GridSource source_;
};

std::string mirrored(const std::string& half) {
    std::string row = half;
    // Skipping the last cell keeps it as the single middle column: "abc" becomes "abcba". The half
    // must not be empty, which holds because blank lines never become rows.
    row.append(half.rbegin() + 1, half.rend());
    return row;
}

Canvas render(const GridSource& source, const std::vector<std::string>& rows) {
    std::vector<std::string> full = rows;
    if (source.mirror)
        for (std::string& row : full) row = mirrored(row);
    // Needs at least one row, so parsePixelGrid turns away empty frames before calling.
    Canvas cells(static_cast<int>(full.front().size()), static_cast<int>(full.size()));
    for (int y = 0; y < cells.height(); ++y)
        for (int x = 0; x < cells.width(); ++x) cells.set(x, y, source.palette.at(full[y][x]));
    Canvas scaledCells(cells.width() * source.scale, cells.height() * source.scale);
    scaledCells.draw(cells, 0, 0, source.scale);
    // The outline is added after enlarging, so scale does not thicken it.
    return source.outline ? outlined(scaledCells, *source.outline) : scaledCells;
}

}  // namespace

std::vector<Canvas> parsePixelGrid(const std::string& text, const std::string& fileName) {
    const GridSource source = GridParser(fileName).parse(text);
    const std::vector<std::string>& first = source.frames.front();
    std::vector<Canvas> frames;
    for (size_t i = 0; i < source.frames.size(); ++i) {
        const std::vector<std::string>& rows = source.frames[i];
        // Frame 1 always matches itself, so rows.empty() is what catches it when it has no rows;
        // that test must stay ahead of the front() calls.
        if (rows.size() != first.size() || rows.empty() || rows.front().size() != first.front().size())
            throw AssetError(fileName, 0, "frame " + std::to_string(i + 1) + " is not the size of frame 1");
        frames.push_back(render(source, rows));
    }
    return frames;
}

std::vector<Canvas> loadPixelGrid(const std::string& path) { return parsePixelGrid(readTextFile(path), path); }

}  // namespace qv
