/*
 * Checks the player ship and its shots: sizes and sounds on construction, the clamp to the screen,
 * the flight of a shot and the death sequence. The tests call update and kill directly instead of
 * running registry passes, and read the results from the object, its dead mark and the headless
 * world's clock and cue log.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/object_registry.h"
#include "game/player.h"
#include "support/cue_words.h"
#include "tests/game/object_test.h"

namespace qv {
namespace {

using test::ObjectTest;
using Words = std::vector<std::string>;

class PlayerTest : public ObjectTest {};

TEST_F(PlayerTest, ConstructionTakesTheImageSizesAndOnlyTheShotSounds) {
    Player* player = createObject<Player>(400, 544);
    EXPECT_EQ(player->kind, ObjectKind::player);
    EXPECT_EQ(player->width, 40);
    EXPECT_EQ(player->height, 30);
    // The log is still empty here, so the two cues found below come from the two shots, one each.
    EXPECT_TRUE(world.cueLog().empty());

    PlayerShot* shot = createObject<PlayerShot>(418, 530);
    EXPECT_EQ(shot->kind, ObjectKind::playerShot);
    EXPECT_EQ(shot->x, 418);
    EXPECT_EQ(shot->y, 530);
    EXPECT_EQ(shot->width, 4);
    EXPECT_EQ(shot->height, 14);
    createObject<PlayerShot>(418, 530);
    EXPECT_EQ(test::cueWords(world), (Words{"effect shot1", "effect shot1"}));
    EXPECT_EQ(test::listedObjects().size(), 3u);
}

TEST_F(PlayerTest, UpdateClampsTheShipInsideTheScreen) {
    struct Case {
        int32_t x;
        int32_t width;
        int32_t expectedX;
    };
    const Case cases[] = {
        {400, 40, 400},  // inside
        {760, 40, 760},  // right edge exactly at 800 stays
        {761, 40, 760},  // one pixel further is pulled back
        {5000, 40, 760}, {0, 40, 0},    {-1, 40, 0},
        {-3000, 40, 0},  {100, 900, 0},  // wider than the screen: the right test goes negative, the left one lifts it
                                         // to 0
    };
    for (const Case& c : cases) {
        Player* player = createObject<Player>(c.x, 544);
        // Set after construction, which takes the width from the image. The clamp must therefore
        // read the field: 761 + 40 = 801 is past 800, so x becomes 800 - 40 = 760.
        player->width = c.width;
        player->update(16);
        EXPECT_EQ(player->x, c.expectedX) << "x " << c.x << " width " << c.width;
        EXPECT_EQ(player->y, 544);
    }
}

// The height test is strict and follows the move: from y 0, 14 ms ends at -14, where y + 14 is 0
// and the shot lives; 15 ms ends at -15 and kills it.
TEST_F(PlayerTest, ShotRisesOnePixelAMillisecondAndDiesOnlyPastItsOwnHeight) {
    // Height 14: alive at y -14, dead above it.
    test::expectFlights(ObjectKind::playerShot, {
                                                    {530, 0, 530, false},
                                                    {530, 17, 513, false},
                                                    {0, 14, -14, false},
                                                    {0, 15, -15, true},
                                                    {-14, 1, -15, true},
                                                    {20, 500, -480, true},
                                                });
}

TEST_F(PlayerTest, DeathSequenceStopsSoundSleepsAndExplodesWithoutDying) {
    Player* player = createObject<Player>(400, 544);
    // From tick 5000 the sound stops at once, the explosion comes 1000 ms later, and kill returns
    // after 3000 ms more, at 9000.
    world.setTicks(5000);
    player->kill();
    // Must stop the test on failure, since the next lines index the log.
    ASSERT_EQ(test::cueWords(world), (Words{"stop all", "effect explosion1"}));
    EXPECT_EQ(world.cueLog()[0].tick, 5000u);
    EXPECT_EQ(world.cueLog()[1].tick, 6000u);
    EXPECT_EQ(world.ticks(), 9000u);
    EXPECT_FALSE(test::isMarkedDead(player));
    EXPECT_EQ(findByKind(ObjectKind::player), player);

    // Every call runs the whole sequence again.
    player->kill();
    EXPECT_EQ(world.cueLog().size(), 4u);
    EXPECT_EQ(world.cueLog()[3].tick, 10000u);
    EXPECT_EQ(world.ticks(), 13000u);
}

}  // namespace
}  // namespace qv
