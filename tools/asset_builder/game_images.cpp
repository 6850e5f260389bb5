#include "tools/asset_builder/game_images.h"

#include "tools/asset_builder/closing_screens.h"
#include "tools/asset_builder/hud_images.h"
#include "tools/asset_builder/opening_screens.h"
#include "tools/asset_builder/pixel_grid.h"

namespace qv {

namespace {

// The sprite source of each level's enemy, levels 1 to 8 (image ids 4 to 11).
constexpr const char* enemySprites[8] = {"enemy1_drifter", "enemy2_diver",  "enemy3_creeper", "enemy4_sweeper",
                                         "enemy5_bouncer", "enemy6_swarmer", "enemy7_squad",   "enemy8_zigzagger"};

std::vector<Canvas> sprite(const std::string& assetsDir, const std::string& name) {
    return loadPixelGrid(assetsDir + "/sprites/" + name + ".txt");
}

void addObjects(std::vector<ArchiveImage>& images, const ScreenArt& art, const std::string& assetsDir) {
    images.push_back({1, art.player});
    images.push_back({2, sprite(assetsDir, "shot")});
    images.push_back({3, sprite(assetsDir, "enemy_bullet")});
    for (uint32_t level = 1; level <= 8; ++level) images.push_back({3 + level, art.enemies[level - 1]});
}

void addHud(std::vector<ArchiveImage>& images, const BitmapFont& font, const std::string& assetsDir) {
    const std::vector<Canvas> digits = digitImages(font);
    const std::vector<Canvas> lifeIcon = sprite(assetsDir, "life_icon");
    const Canvas bar = timeBar();
    const HudContents contents{digits.front().width(), digits.front().height(), lifeIcon.front().width(),
                               lifeIcon.front().height(), bar.height()};
    images.push_back({300, {hudPanel(font, contents)}});
    images.push_back({301, {bar}});
    images.push_back({302, lifeIcon});
    images.push_back({303, {scoreLabel(font)}});
    for (uint32_t digit = 0; digit < 10; ++digit) images.push_back({1000 + digit, {digits[digit]}});
}

void addScreens(std::vector<ArchiveImage>& images, const ScreenArt& art) {
    images.push_back({100, {titleScreen(art)}});
    for (int level = 1; level <= 8; ++level) images.push_back({100 + uint32_t(level), {introCard(art, level)}});
    images.push_back({200, {gameOverScreen(art)}});
    images.push_back({201, {victoryScreen(art)}});
    images.push_back({400, {menuScreen(art)}});
    images.push_back({401, {finalScreen(art)}});
}

}  // namespace

std::vector<ArchiveImage> buildGameImages(const std::string& assetsDir) {
    const BitmapFont font = BitmapFont::load(assetsDir + "/font/font5x7.txt");
    ScreenArt art{font, sprite(assetsDir, "player"), {}};
    for (const char* name : enemySprites) art.enemies.push_back(sprite(assetsDir, name));

    std::vector<ArchiveImage> images;
    addObjects(images, art, assetsDir);
    addHud(images, font, assetsDir);
    addScreens(images, art);
    return images;
}

}  // namespace qv
