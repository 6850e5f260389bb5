#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace qv {

// Every image the game asks the archive for, and the kinds of the objects that move on the play
// screen, whose kind is the id of the image each is drawn with. The game, its start-up check, the
// asset builder, the test fixtures and the benchmarks all take their numbers from here.

// What an object is. A switch over the kinds names them all, so a new kind shows wherever one is
// handled.
enum class ObjectKind : uint32_t {
    player = 1,
    playerShot = 2,
    enemyBullet = 3,
    driftEnemy = 4,  // level 1
    descendEnemy = 5,  // level 2
    slowDriftEnemy = 6,  // level 3
    sweepEnemy = 7,  // level 4
    bounceEnemy = 8,  // level 5
    swarmEnemy = 9,  // level 6
    squadEnemy = 10,  // level 7
    zigzagEnemy = 11,  // level 8
};

inline constexpr uint32_t levelCount = 8;

// The image an object of that kind is drawn with.
constexpr uint32_t imageOf(ObjectKind kind) { return static_cast<uint32_t>(kind); }
// The enemy of level 1 to 8: kind 3 + level.
constexpr ObjectKind enemyOfLevel(uint32_t level) { return static_cast<ObjectKind>(3 + level); }

inline constexpr uint32_t titleImage = 100;
// The card shown before each attempt at level 1 to 8.
constexpr uint32_t introCardImage(uint32_t level) { return titleImage + level; }
inline constexpr uint32_t gameOverImage = 200;
inline constexpr uint32_t victoryImage = 201;
inline constexpr uint32_t hudPanelImage = 300;
inline constexpr uint32_t timeBarImage = 301;
inline constexpr uint32_t lifeIconImage = 302;
inline constexpr uint32_t scoreLabelImage = 303;  // before the score on the game-over and victory screens
inline constexpr uint32_t menuImage = 400;
inline constexpr uint32_t finalImage = 401;
// The digit "0" to "9" by its character: the character code + 952, so "0" is 1000.
constexpr uint32_t digitImage(char digit) { return static_cast<uint32_t>(digit) + 952; }

// Every id above, ascending, so the start-up check names the lowest one missing; the archive must
// hold them all.
inline constexpr auto gameImages = [] {
    constexpr uint32_t kinds = imageOf(ObjectKind::zigzagEnemy);
    constexpr uint32_t pictures[] = {gameOverImage, victoryImage,    hudPanelImage, timeBarImage,
                                     lifeIconImage, scoreLabelImage, menuImage,     finalImage};
    constexpr uint32_t digits = '9' - '0' + 1;
    std::array<uint32_t, kinds + 1 + levelCount + std::size(pictures) + digits> ids{};
    size_t next = 0;
    for (uint32_t kind = imageOf(ObjectKind::player); kind <= kinds; ++kind) ids[next++] = kind;
    ids[next++] = titleImage;
    for (uint32_t level = 1; level <= levelCount; ++level) ids[next++] = introCardImage(level);
    for (uint32_t id : pictures) ids[next++] = id;
    for (char digit = '0'; digit <= '9'; ++digit) ids[next++] = digitImage(digit);
    return ids;
}();
static_assert(gameImages.back() == digitImage('9'), "the list is filled to its end");

}  // namespace qv
