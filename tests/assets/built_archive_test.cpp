/*
 * Checks the finished image archive that lies beside the game, not the code that builds it. The
 * suite loads the archive's index and its raw bytes once into shared statics; tests find an image
 * by id in the index and then read its 16-bit pixels straight from the bytes. On top of that they
 * check sizes, the see-through parts of the HUD panel, and that enemies and screens can be told
 * apart. A pixel value of 0 counts as transparent throughout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "gfx/image_archive.h"
#include "gfx/image_ids.h"
#include "support/fixture_archive.h"

namespace qv {
namespace {

// The macro must expand to a string literal, since it is joined to the file name at compile time.
const std::string archivePath = QUORVALEN_BIN_DIR "/quorvalen.egf";

// The built archive, its index and its bytes, read once for every test here.
class BuiltArchiveTest : public ::testing::Test {
protected:
    // GoogleTest calls this once before the suite's first test and the matching teardown after its
    // last. The tests share both objects and so must leave them unchanged.
    static void SetUpTestSuite() {
        archive = new ImageArchive(archivePath);
        bytes = new std::vector<unsigned char>(test::readFile(archivePath));
    }
    static void TearDownTestSuite() {
        delete archive;
        delete bytes;
    }

    // Throws instead of using an ASSERT macro, which cannot be used in a function that returns a
    // value. GoogleTest reports the exception as a failure of the running test.
    static const ImageEntry& entry(uint32_t id) {
        const ImageEntry* found = archive->find(id);
        if (found == nullptr) throw std::runtime_error("image " + std::to_string(id) + " missing");
        return *found;
    }

    // Pixel (x, y) of a frame, as the file holds it.
    static uint16_t pixel(uint32_t id, int x, int y, uint32_t frame = 0) {
        const ImageEntry& image = entry(id);
        // Frames follow the header back to back, in rows without padding, two bytes a pixel. In an
        // image 800 wide, pixel (5, 1) of frame 0 lies 2 * (800 + 5) = 1610 bytes past the header.
        // x must stay below the width, or the offset lands in the next row.
        const size_t at = image.headerOffset + imageHeaderSize +
                          2 * (size_t{frame} * image.width * image.height + size_t(y) * image.width + x);
        // The low byte comes first.
        return static_cast<uint16_t>((*bytes)[at] | (*bytes)[at + 1] << 8);
    }

    // Collects one frame row by row, so two frames of the same size are equal exactly when their
    // pictures are.
    static std::vector<uint16_t> frame(uint32_t id, uint32_t index) {
        const ImageEntry& image = entry(id);
        std::vector<uint16_t> pixels;
        for (uint32_t y = 0; y < image.height; ++y)
            for (uint32_t x = 0; x < image.width; ++x) pixels.push_back(pixel(id, x, y, index));
        return pixels;
    }

    // Every pixel of the panel that covers the screen rectangle is transparent.
    static void expectPanelOpenOver(int left, int top, int width, int height, const char* what) {
        // The panel's place on the screen: its 26 rows run from 574 to 599. Screen row 579 is
        // therefore panel row 5.
        constexpr int panelX = 0;
        constexpr int panelY = 574;
        // Counts the whole rectangle before judging it, so the message tells how much is hidden.
        int covered = 0;
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                if (pixel(hudPanelImage, x - panelX, y - panelY) != 0) ++covered;
        EXPECT_EQ(covered, 0) << "the HUD panel hides " << covered << " pixels of the " << what;
    }

    // Static because GoogleTest makes a new fixture object for each test.
    static inline ImageArchive* archive = nullptr;
    static inline std::vector<unsigned char>* bytes = nullptr;
};

TEST_F(BuiltArchiveTest, HoldsEveryImageTheGameDrawsWithTheHotSpotAtTheCorner) {
    std::string reason;
    ASSERT_TRUE(archive->usable(reason)) << reason;
    EXPECT_TRUE(archive->holdsAll(gameImages, reason)) << reason;
    for (const ImageEntry& image : archive->entries) {
        SCOPED_TRACE("image " + std::to_string(image.id));
        EXPECT_EQ(image.hotX, 0);
        EXPECT_EQ(image.hotY, 0);
        EXPECT_GE(image.frameCount, 1u);
    }
}

TEST_F(BuiltArchiveTest, PicturesHaveTheSizesThePlayScreenIsLaidOutFor) {
    // Bounds are inclusive, and equal ones demand an exact size. A rule covers each id from
    // firstId to lastId, so an id in between that has no image makes entry() throw and ends the
    // test.
    struct SizeRule {
        uint32_t firstId, lastId;
        uint32_t minWidth, maxWidth, minHeight, maxHeight, minFrames, maxFrames;
    };
    const SizeRule rules[] = {
        {imageOf(ObjectKind::player), imageOf(ObjectKind::player), 40, 48, 24, 32, 1, 1},
        {imageOf(ObjectKind::playerShot), imageOf(ObjectKind::playerShot), 2, 6, 10, 18, 1, 1},
        {imageOf(ObjectKind::enemyBullet), imageOf(ObjectKind::enemyBullet), 4, 8, 6, 14, 1, 1},
        {imageOf(enemyOfLevel(1)), imageOf(enemyOfLevel(levelCount)), 32, 48, 24, 36, 2, 4},  // animated
        {titleImage, introCardImage(levelCount), 1, 800, 1, 600, 1, 1},
        {gameOverImage, victoryImage, 1, 800, 1, 600, 1, 1},
        {menuImage, finalImage, 1, 800, 1, 600, 1, 1},
        {hudPanelImage, hudPanelImage, 800, 800, 26, 26, 1, 1},
        {timeBarImage, timeBarImage, 195, 800, 1, 25, 1, 1},  // the full 195 columns exist
        {lifeIconImage, lifeIconImage, 1, 18, 1, 20, 1, 1},  // fits its 19-pixel step
        {digitImage('0'), digitImage('9'), 12, 12, 16, 16, 1, 1},  // one width
    };
    for (const SizeRule& rule : rules) {
        for (uint32_t id = rule.firstId; id <= rule.lastId; ++id) {
            SCOPED_TRACE("image " + std::to_string(id));
            const ImageEntry& image = entry(id);
            EXPECT_GE(image.width, rule.minWidth);
            EXPECT_LE(image.width, rule.maxWidth);
            EXPECT_GE(image.height, rule.minHeight);
            EXPECT_LE(image.height, rule.maxHeight);
            EXPECT_GE(image.frameCount, rule.minFrames);
            EXPECT_LE(image.frameCount, rule.maxFrames);
        }
    }
    // The label at (10, 570) ends before the score drawn at (110, 570).
    EXPECT_LE(10 + entry(scoreLabelImage).width, 110u);
}

TEST_F(BuiltArchiveTest, HudPanelIsOpenWhereScoreLivesAndTimeBarShowThrough) {
    const ImageEntry& digit = entry(digitImage('0'));
    // Digits are 12 wide, so the step is 13 and ten digits take 130 columns. Ten is the length of
    // the largest 32-bit score, 4294967295.
    const int digitStep = static_cast<int>(digit.width) + 1;
    expectPanelOpenOver(80, 579, 10 * digitStep, digit.height, "score");
    const ImageEntry& icon = entry(lifeIconImage);
    // The icons start at 724, 743 and 762; at most 18 wide, the last ends before column 780.
    for (int life = 0; life < 3; ++life)
        expectPanelOpenOver(724 + 19 * life, 579, icon.width, icon.height, "life icons");
    // Screen row 575 is panel row 1, so a bar of the greatest allowed height, 25, reaches exactly
    // the panel's last row.
    expectPanelOpenOver(350, 575, 195, std::min<int>(entry(timeBarImage).height, 100), "time bar");

    // Everywhere else the panel is solid: it is what frames the play area.
    int solid = 0;
    // Row 0 lies above the openings checked here, the highest of which starts at row 1, so nearly
    // all of it should be opaque.
    for (uint32_t x = 0; x < 800; ++x) solid += pixel(hudPanelImage, x, 0) != 0;
    EXPECT_GT(solid, 700);
}

TEST_F(BuiltArchiveTest, EnemiesAreAnimatedAndEachLooksUnlikeTheOthers) {
    // The silhouette marks which pixels are opaque; the colours are averages over those pixels
    // alone.
    struct Look {
        uint32_t id;
        std::vector<bool> silhouette;
        double red = 0, green = 0, blue = 0;
    };
    std::vector<Look> looks;
    for (uint32_t level = 1; level <= levelCount; ++level) {
        const uint32_t id = imageOf(enemyOfLevel(level));
        const std::vector<uint16_t> first = frame(id, 0);
        EXPECT_NE(first, frame(id, 1)) << "enemy image " << id << " does not move";
        Look look{id};
        int opaque = 0;
        for (uint16_t value : first) {
            look.silhouette.push_back(value != 0);
            // Transparent pixels shape the silhouette but stay out of the average, or the empty
            // space round an enemy would darken its colour.
            if (value == 0) continue;
            ++opaque;
            look.red += value >> 11;
            // Pixels hold 5 bits of red, 6 of green and 5 of blue. Halving green puts it on nearly
            // the same scale as the others: 63 becomes 31.5 beside their 31.
            look.green += (value >> 5 & 63) / 2.0;
            look.blue += value & 31;
        }
        // A frame with no opaque pixel gives 0 / 0, which is not a number, and so fails the
        // distance check below.
        look.red /= opaque, look.green /= opaque, look.blue /= opaque;
        looks.push_back(look);
    }
    for (size_t a = 0; a < looks.size(); ++a) {
        // Starting at a + 1 compares each pair once and no enemy with itself.
        for (size_t b = a + 1; b < looks.size(); ++b) {
            SCOPED_TRACE("enemy images " + std::to_string(looks[a].id) + " and " + std::to_string(looks[b].id));
            EXPECT_NE(looks[a].silhouette, looks[b].silhouette);
            const double colourDistance =
                std::hypot(looks[a].red - looks[b].red, looks[a].green - looks[b].green, looks[a].blue - looks[b].blue);
            EXPECT_GT(colourDistance, 2.0) << "their average colours are too close to tell apart";
        }
    }
}

TEST_F(BuiltArchiveTest, EveryScreenIsItsOwnPicture) {
    std::vector<uint32_t> screens = {titleImage, gameOverImage, victoryImage, menuImage, finalImage};
    for (uint32_t level = 1; level <= levelCount; ++level) screens.push_back(introCardImage(level));
    std::set<std::vector<uint16_t>> seen;
    for (uint32_t id : screens) {
        const std::vector<uint16_t> pixels = frame(id, 0);
        const auto drawn = std::count_if(pixels.begin(), pixels.end(), [](uint16_t value) { return value != 0; });
        EXPECT_GT(drawn, 5000) << "screen " << id << " is nearly empty";
        // insert reports false when an equal picture is already in the set, so one pass finds a
        // repeat between any two screens.
        EXPECT_TRUE(seen.insert(pixels).second) << "screen " << id << " repeats another";
    }
}

}  // namespace
}  // namespace qv
