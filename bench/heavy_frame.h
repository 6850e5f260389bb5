#pragma once
// The heaviest play frame the game draws, on a fixture archive sized like the real pictures.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gfx/drawing.h"
#include "gfx/image_archive.h"
#include "gfx/image_ids.h"
#include "platform/devices.h"
#include "support/fixture_archive.h"

namespace qv::bench {

// A picture whose opaque pixels are where shape says, in a colour that varies across it.
inline test::FixtureImage shapedImage(uint32_t id, uint32_t width, uint32_t height,
                                      const std::function<bool(uint32_t x, uint32_t y)>& shape) {
    test::FixtureImage image{id, width, height};
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            image.pixels.push_back(shape(x, y) ? static_cast<uint16_t>(0x0841 + x * 37 + y * 2048) : 0);
    return image;
}

inline bool inEllipse(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    const double dx = (x + 0.5) / width * 2 - 1;
    const double dy = (y + 0.5) / height * 2 - 1;
    return dx * dx + dy * dy <= 1;
}

// Writes the archive and makes it the game's.
inline void useHeavyFrameArchive(const std::string& path) {
    std::vector<test::FixtureImage> images;
    images.push_back(shapedImage(imageOf(ObjectKind::player), 44, 28,
                                 [](uint32_t x, uint32_t y) { return inEllipse(x, y, 44, 28); }));
    images.push_back(shapedImage(imageOf(ObjectKind::playerShot), 4, 14, [](uint32_t, uint32_t) { return true; }));
    images.push_back(shapedImage(imageOf(ObjectKind::enemyBullet), 6, 10,
                                 [](uint32_t x, uint32_t y) { return inEllipse(x, y, 6, 10); }));
    images.push_back(shapedImage(imageOf(ObjectKind::driftEnemy), 40, 30, [](uint32_t x, uint32_t y) {
        return inEllipse(x, y, 40, 30) && (x / 4 + y / 5) % 3 != 0;
    }));
    // The HUD panel: a frame line and three labels; the rest shows what lies beneath.
    images.push_back(shapedImage(hudPanelImage, 800, 26, [](uint32_t x, uint32_t y) {
        return y < 2 || x < 70 || (x >= 300 && x < 345) || (x >= 660 && x < 715);
    }));
    images.push_back(shapedImage(timeBarImage, 195, 10, [](uint32_t, uint32_t) { return true; }));
    images.push_back(
        shapedImage(lifeIconImage, 16, 16, [](uint32_t x, uint32_t y) { return inEllipse(x, y, 16, 16); }));
    for (uint32_t d = 0; d < 10; ++d)
        images.push_back(shapedImage(digitImage(static_cast<char>('0' + d)), 12, 16,
                                     [d](uint32_t x, uint32_t y) { return (x + y + d) % 3 != 0 && x > 1 && x < 10; }));
    test::writeFile(path, test::archiveBytes(images));
    imageArchive = ImageArchive(path);
}

// Clear, HUD digits, lives and time bar, a 32-enemy formation, ten bullets, the player and its
// shot, then the HUD panel over everything, as the play loop draws them.
inline void drawHeavyFrame(uint32_t frameNumber) {
    setAnimationTime(frameNumber * 17);
    clearFrame();
    drawNumber(1234567890u + frameNumber, backBuffer, 80, 579);
    for (int life = 0; life < 3; ++life) drawImage(lifeIconImage, backBuffer, 724 + 19 * life, 579);
    drawImagePart(timeBarImage, backBuffer, 350, 575, 0, 0, 195 - frameNumber % 195, 100, 0);
    const int32_t sway = static_cast<int32_t>(frameNumber % 120);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 8; ++column)
            drawImage(imageOf(ObjectKind::driftEnemy), backBuffer, 20 + sway + column * 80, 40 + row * 60);
    for (int bullet = 0; bullet < 10; ++bullet)
        drawImage(imageOf(ObjectKind::enemyBullet), backBuffer, 50 + bullet * 70, 300 + (bullet * 37 + sway) % 200);
    drawImage(imageOf(ObjectKind::player), backBuffer, 380, 540);
    drawImage(imageOf(ObjectKind::playerShot), backBuffer, 400, 400 - sway);
    drawImage(hudPanelImage, backBuffer, 0, 574);
}

}  // namespace qv::bench
