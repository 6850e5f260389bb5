/*
 * Builds image archives in memory and writes and reads whole files. completeFixture makes one
 * picture for each id in gameImages, colouredFixture recolours and shrinks that set, and
 * archiveBytes serialises such a list: a count, then for each image six 32-bit fields and its
 * 16-bit pixels, low byte first throughout.
 */
#include "support/fixture_archive.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "gfx/image_ids.h"

namespace qv::test {

namespace {

void putU32(std::vector<unsigned char>& out, uint32_t value) {
    // Shifting gives the same bytes on any host: 800 (0x320) goes out as 20 03 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// An image of that id, sized like the game's own picture of it.
FixtureImage sizedForTheGame(uint32_t id, uint32_t objectWidth, uint32_t objectHeight) {
    // Takes every id up to the zigzag enemy's for an object's picture, so this test relies on
    // those ids being the lowest.
    if (id <= imageOf(ObjectKind::zigzagEnemy)) return {id, objectWidth, objectHeight};
    if (id >= digitImage('0') && id <= digitImage('9')) return {id, 12, 16};
    switch (id) {
        case hudPanelImage: return {id, 800, 26};
        case timeBarImage: return {id, 195, 10};
        case lifeIconImage: return {id, 16, 16};
        case scoreLabelImage: return {id, 90, 16};
        default: return {id, 800, 600};  // the full-screen pictures
    }
}

}  // namespace

std::vector<unsigned char> archiveBytes(const std::vector<FixtureImage>& images) {
    std::vector<unsigned char> out;
    putU32(out, static_cast<uint32_t>(images.size()));
    for (const FixtureImage& image : images) {
        putU32(out, image.id);
        putU32(out, image.width);
        putU32(out, image.height);
        putU32(out, static_cast<uint32_t>(image.hotX));
        putU32(out, static_cast<uint32_t>(image.hotY));
        putU32(out, image.frames);
        const size_t framePixels = size_t{image.width} * image.height;
        for (size_t i = 0; i < framePixels * image.frames; ++i) {
            // Without pixels each frame is one flat colour, the fill plus the frame's number: a
            // fill of 5 gives 5, 6, 7 over three frames. With pixels, at() throws when the list is
            // shorter than width * height * frames.
            const uint16_t pixel =
                image.pixels.empty() ? static_cast<uint16_t>(image.fill + i / framePixels) : image.pixels.at(i);
            out.push_back(static_cast<unsigned char>(pixel));
            out.push_back(static_cast<unsigned char>(pixel >> 8));
        }
    }
    return out;
}

void writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open ends here too, since it leaves the stream in a failed state.
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, not an exception.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<FixtureImage> completeFixture(uint32_t objectWidth, uint32_t objectHeight) {
    std::vector<FixtureImage> images;
    for (uint32_t id : gameImages) images.push_back(sizedForTheGame(id, objectWidth, objectHeight));
    return images;
}

std::vector<FixtureImage> colouredFixture() {
    std::vector<FixtureImage> images = completeFixture();
    for (FixtureImage& image : images) {
        image.fill = static_cast<uint16_t>(image.id);
        // The order counts: ids from the digit 0 up trade their own id for 0xFFFF, and the panel's
        // 0 is set last so that it holds whatever its id.
        if (image.id >= digitImage('0')) image.fill = 0xFFFF;
        if (image.id == hudPanelImage) image.fill = 0;
        // Small pictures keep the fixture quick to make; centred, each still covers (400, 300).
        if (image.width == 800 && image.height == 600) image.width = image.height = 40;
    }
    return images;
}

}  // namespace qv::test
