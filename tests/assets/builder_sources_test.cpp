/*
 * Feeds short sources, written out as strings, to the asset builder's parsers for pixel grids,
 * bitmap fonts and scores, and checks what comes back. Good sources are compared at chosen pixels,
 * sizes, notes or steps. Bad ones sit in tables that go through one shared helper, which wants an
 * AssetError opening with the source's name and, for faults tied to a line, its number.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tools/asset_builder/asset_error.h"
#include "tools/asset_builder/bitmap_font.h"
#include "tools/asset_builder/pixel_grid.h"
#include "tools/asset_builder/score.h"

namespace qv {
namespace {

// What a source was, and the start of the message its fault must give.
struct FaultCase {
    const char* source;
    const char* message;
};

// Runs parse on each source and wants an AssetError whose text begins with the given message.
// Failures are recorded without leaving the loop, so one run reports on the other cases too. An
// exception of another type is not caught here and ends the whole table.
template <typename Parse>
void expectFaults(const std::vector<FaultCase>& cases, Parse parse) {
    for (const FaultCase& fault : cases) {
        SCOPED_TRACE(fault.source);
        try {
            parse(fault.source);
            ADD_FAILURE() << "accepted";
        } catch (const AssetError& error) {
            // Searching backwards from position 0 can match only at index 0, which makes this a
            // prefix test. The wording after the expected start may change freely.
            EXPECT_EQ(std::string(error.what()).rfind(fault.message, 0), 0u) << error.what();
        }
    }
}

TEST(PixelGridTest, MirrorsScalesAndOutlinesEveryFrame) {
    const std::vector<Canvas> frames = parsePixelGrid(
        "# two cells mirrored round the centre column\n"
        "scale 2\nmirror\noutline #000000\ncolour r #ff0000\ncolour b #0000ff\n"
        "frame\n.r\nbb\n"
        "frame\nr.\nbb\n",
        "grid.txt");
    // Fatal, because the checks below index both frames.
    ASSERT_EQ(frames.size(), 2u);
    // 3 x 2 cells after mirroring, 6 x 4 pixels scaled, 8 x 6 with the outline ring.
    EXPECT_EQ(frames[0].width(), 8);
    EXPECT_EQ(frames[0].height(), 6);
    // Less the outline ring this is scaled pixel (2, 0), which halves to cell (1, 0): the centre
    // column, which mirroring does not double.
    EXPECT_EQ(frames[0].at(3, 1), rgb(255, 0, 0));
    EXPECT_EQ(frames[0].at(4, 2), rgb(255, 0, 0));
    // The outline is added after scaling and is one pixel wide: (2, 1) touches the red at (3, 1)
    // and turns black, while (1, 1) is a pixel further off and stays clear.
    EXPECT_FALSE(frames[0].at(1, 1).opaque());  // '.' stays transparent
    EXPECT_EQ(frames[0].at(2, 1), rgb(0, 0, 0));  // the outline beside the red cell
    EXPECT_FALSE(frames[0].at(0, 0).opaque());  // nothing to outline in the corner
    EXPECT_EQ(frames[0].at(6, 4), rgb(0, 0, 255));  // mirrored blue row reaches the right edge
    EXPECT_EQ(frames[1].at(1, 1), rgb(255, 0, 0));
    // The red cell on the left is mirrored into cell (2, 0), whose scaled columns 4 and 5 become 5
    // and 6 inside the ring.
    EXPECT_EQ(frames[1].at(6, 1), rgb(255, 0, 0));
}

// Lines count from 1. A mismatch between two frames belongs to no single line, so that message
// carries the file name alone.
TEST(PixelGridTest, FaultsNameTheFileAndLine) {
    expectFaults(
        {
            {"colour r #ff0000\nframe\nrx\n", "grid.txt:3: colour 'x' is not in the palette"},
            {"frame\n..\n...\n", "grid.txt:3: row is not as wide"},
            {"frame\n..\nframe\n...\n", "grid.txt: frame 2 is not the size of frame 1"},
            {"colour r #ff00\nframe\nr\n", "grid.txt:1: colour must look like #rrggbb"},
            {"colour . #ff0000\n", "grid.txt:1: a colour key is one character other than '.'"},
            {"scale 0\nframe\n.\n", "grid.txt:1: scale must be 1 to 16"},
            {"frame\nr r\n", "grid.txt:2: unknown line"},
            {"# nothing\n", "grid.txt:1: no frame"},
        },
        [](const char* source) { parsePixelGrid(source, "grid.txt"); });
}

const char* const twoGlyphFont =
    "# a font of two glyphs\n"
    "glyph I\n#\n#\n#\n#\n#\n#\n#\n"
    "glyph L\n#..\n#..\n#..\n#..\n#..\n#..\n###\n";

TEST(BitmapFontTest, TextIsAsWideAsItsGlyphsAndGapsScaledPlusOutline) {
    const BitmapFont font = BitmapFont::parse(twoGlyphFont, "font.txt");
    const TextStyle style{
        .scale = 3, .outline = rgb(1, 1, 1), .outlineWidth = 2, .shadow = rgb(2, 2, 2), .shadowOffset = 1};
    const Canvas text = renderText(font, "LIL", style);
    // 3 + 1 + 1 + 1 + 3 columns, times 3, then the outline on both sides and the shadow.
    EXPECT_EQ(text.width(), 9 * 3 + 2 * 2 + 1);
    // Seven rows times 3, two outline pixels above and below, and one of shadow: 21 + 4 + 1 = 26.
    EXPECT_EQ(text.height(), 7 * 3 + 2 * 2 + 1);
    EXPECT_EQ(text.at(2, 2), rgb(255, 255, 255));  // the top-left of the first stroke
    EXPECT_EQ(text.at(0, 2), rgb(1, 1, 1));  // its outline
    EXPECT_THROW(renderText(font, "LX", style), std::out_of_range);
}

TEST(BitmapFontTest, FaultsNameTheFileAndLine) {
    expectFaults(
        {
            {"glyph A\n#\n#\n#\n#\n#\n#\nglyph B\n", "font.txt:8: glyph before is not 7 rows"},
            {"glyph AB\n", "font.txt:1: glyph name is one character"},
            {"#\n", "font.txt:1: row before the first glyph"},
            {"glyph A\n#x\n", "font.txt:2: rows hold only"},
            {"glyph A\n##\n#\n", "font.txt:3: glyph rows must be 7 rows of one width"},
            {"glyph A\n#\n", "font.txt:2: last glyph is not 7 rows"},
        },
        [](const char* source) { BitmapFont::parse(source, "font.txt"); });
}

// The numbers follow 12 * (octave + 1) + semitone: F#5 is 12 * 6 + 6 = 78 and Bb3 is 12 * 4 + 10 =
// 58. An unknown letter, a missing octave, a two-digit octave and a lone dash all give -1.
TEST(ScoreTest, NotesNameMidiNumbers) {
    const struct {
        const char* token;
        int note;
    } cases[] = {{"C4", 60}, {"A4", 69}, {"F#5", 78}, {"Bb3", 58}, {"C0", 12},
                 {"H4", -1}, {"C", -1},  {"C#", -1},  {"C44", -1}, {"-", -1}};
    for (const auto& c : cases) EXPECT_EQ(parseNote(c.token), c.note) << c.token;
}

TEST(ScoreTest, TracksRepeatPatterns) {
    const Score score = parseScore(
        "tempo 120\n"
        "pattern up C4 - - - E4 - - - G4 - - - . . . .\n"
        "pattern beat k . h . s . h . k . h . s . . .\n"
        "track lead up*2\n"
        "track drums beat beat\n",
        "tune.txt");
    ASSERT_EQ(score.tracks.size(), 2u);
    EXPECT_EQ(score.steps(), 32);
    // Step 16 opens the second pass through the 16-step pattern, so the first token comes round
    // again.
    EXPECT_EQ(score.tracks[0].steps[16], "C4");
}

TEST(ScoreTest, FaultsNameTheFileAndLine) {
    const std::string pattern = "pattern p C4 - - - - - - - - - - - - - - -\n";
    expectFaults(
        {
            {"tempo 5\n", "tune.txt:1: tempo must be 30 to 300"},
            {"pattern p C4 -\n", "tune.txt:1: pattern p has 2 steps, not 16"},
            {"track lead nowhere\n", "tune.txt:1: no pattern named nowhere"},
            {"pattern p H4 - - - - - - - - - - - - - - -\ntrack lead p\n", "tune.txt:2: not a note: H4"},
            {"pattern p x . . . . . . . . . . . . . . .\ntrack drums p\n", "tune.txt:2: unknown drum x"},
            {"pattern p C4 - - - - - - - - - - - - - - -\ntrack lead p\ntrack bass p*2\n",
             "tune.txt:3: track bass is not as long as the first track"},
            {"pattern p C4 - - - - - - - - - - - - - - -\ntrack lead p*0\n", "tune.txt:2: a repeat count"},
            {"tempo 100\n", "tune.txt:1: no track"},
            {"melody\n", "tune.txt:1: unknown line"},
        },
        [](const char* source) { parseScore(source, "tune.txt"); });
}

}  // namespace
}  // namespace qv
