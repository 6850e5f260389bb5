/*
 * Gathers every picture of the archive into one list, each entry pairing an image id with its
 * frames. buildGameImages loads the font, the ship and the enemies once into a ScreenArt, from
 * which both the play objects and the full screens are drawn, so the two show the same sprites.
 * Three helpers then append to the same vector in turn: objects, HUD parts, screens.
 */
#include "tools/asset_builder/game_images.h"

#include "gfx/image_ids.h"
#include "tools/asset_builder/closing_screens.h"
#include "tools/asset_builder/hud_images.h"
#include "tools/asset_builder/opening_screens.h"
#include "tools/asset_builder/pixel_grid.h"

namespace qv {

namespace {

// The sprite source of each level's enemy, levels 1 to 8.
constexpr const char* enemySprites[levelCount] = {"enemy1_drifter", "enemy2_diver",    "enemy3_creeper",
                                                  "enemy4_sweeper", "enemy5_bouncer",  "enemy6_swarmer",
                                                  "enemy7_squad",   "enemy8_zigzagger"};

std::vector<Canvas> sprite(const std::string& assetsDir, const std::string& name) {
    return loadPixelGrid(assetsDir + "/sprites/" + name + ".txt");
}

void addObjects(std::vector<ArchiveImage>& images, const ScreenArt& art, const std::string& assetsDir) {
    images.push_back({imageOf(ObjectKind::player), art.player});
    images.push_back({imageOf(ObjectKind::playerShot), sprite(assetsDir, "shot")});
    images.push_back({imageOf(ObjectKind::enemyBullet), sprite(assetsDir, "enemy_bullet")});
    // Levels count from 1 but art.enemies from 0, so level 8 takes enemies[7]; the list must
    // already hold one entry per level.
    for (uint32_t level = 1; level <= levelCount; ++level)
        images.push_back({imageOf(enemyOfLevel(level)), art.enemies[level - 1]});
}

void addHud(std::vector<ArchiveImage>& images, const BitmapFont& font, const std::string& assetsDir) {
    const std::vector<Canvas> digits = digitImages(font);
    const std::vector<Canvas> lifeIcon = sprite(assetsDir, "life_icon");
    const Canvas bar = timeBar();
    // The digits, icon and bar are made before the panel because its windows are cut to their
    // measured sizes. The first digit's width stands for all ten, as digitImages throws when
    // widths differ.
    const HudContents contents{digits.front().width(), digits.front().height(), lifeIcon.front().width(),
                               lifeIcon.front().height(), bar.height()};
    images.push_back({hudPanelImage, {hudPanel(font, contents)}});
    images.push_back({timeBarImage, {bar}});
    images.push_back({lifeIconImage, lifeIcon});
    images.push_back({scoreLabelImage, {scoreLabel(font)}});
    // Relies on digitImages returning '0' to '9' in order: '7' - '0' picks digits[7].
    for (char digit = '0'; digit <= '9'; ++digit) images.push_back({digitImage(digit), {digits[digit - '0']}});
}

void addScreens(std::vector<ArchiveImage>& images, const ScreenArt& art) {
    images.push_back({titleImage, {titleScreen(art)}});
    for (uint32_t level = 1; level <= levelCount; ++level)
        images.push_back({introCardImage(level), {introCard(art, static_cast<int>(level))}});
    images.push_back({gameOverImage, {gameOverScreen(art)}});
    images.push_back({victoryImage, {victoryScreen(art)}});
    images.push_back({menuImage, {menuScreen(art)}});
    images.push_back({finalImage, {finalScreen(art)}});
}

}  // namespace

std::vector<ArchiveImage> buildGameImages(const std::string& assetsDir) {
    const BitmapFont font = BitmapFont::load(assetsDir + "/font/font5x7.txt");
    ScreenArt art{font, sprite(assetsDir, "player"), {}};
    // The order of enemySprites becomes the level order here, and addObjects indexes the result by
    // level.
    for (const char* name : enemySprites) art.enemies.push_back(sprite(assetsDir, name));

    std::vector<ArchiveImage> images;
    addObjects(images, art, assetsDir);
    addHud(images, font, assetsDir);
    addScreens(images, art);
    return images;
}

}  // namespace qv
