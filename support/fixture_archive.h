#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qv::test {

// One image record for a fixture archive. Pixels hold frames * height * width values; when left
// empty, every pixel of frame f is filled with fill + f.
struct FixtureImage {
    uint32_t id = 0;
    uint32_t width = 1;
    uint32_t height = 1;
    int32_t hotX = 0;
    int32_t hotY = 0;
    uint32_t frames = 1;
    uint16_t fill = 0xFFFF;
    std::vector<uint16_t> pixels;
};

// The bytes of an archive file holding these records in the given order.
std::vector<unsigned char> archiveBytes(const std::vector<FixtureImage>& images);
void writeFile(const std::string& path, const std::vector<unsigned char>& bytes);
std::vector<unsigned char> readFile(const std::string& path);

// Images of every id the game needs, in ascending order, each of one frame: the objects of the
// given size, digits 12 x 16, the HUD panel 800 x 26, full-screen pictures 800 x 600.
std::vector<FixtureImage> completeFixture(uint32_t objectWidth = 40, uint32_t objectHeight = 30);

// Fixture images whose colours tell them apart: every picture, object and HUD image is filled
// with its own id (digits and the panel excepted: digits 0xFFFF, the panel wholly transparent).
// The full-screen pictures are 40 x 40, so the screen's centre pixel tells which one is shown.
std::vector<FixtureImage> colouredFixture();

}  // namespace qv::test
