#include "app/process_state.h"

#include <gtest/gtest.h>

#include "game/game_state.h"
#include "game/object_registry.h"
#include "game/random.h"
#include "game/roaming_enemies.h"
#include "support/object_test.h"

namespace qv {
namespace {

class ProcessState : public test::ObjectTest {};

TEST_F(ProcessState, ResetPutsEveryProcessWideValueBackToProgramStart) {
    gameState = {1, 5, 700, 900, 3, 1, 25000.0, 1234, 1000};
    rand();
    test::spawn(ObjectKind::swarmEnemy, 0, 0);
    test::spawn(ObjectKind::squadEnemy, 0, 0);
    swarmDx = 1;
    swarmDy = 2;
    swarmTurnTime = 77;
    markDead(test::spawn(ObjectKind::driftEnemy, 0, 0));

    resetProcessState();

    EXPECT_EQ(gameState.lives, 3u);
    EXPECT_EQ(gameState.level, 1u);
    EXPECT_EQ(gameState.score, 0u);
    EXPECT_EQ(gameState.highScore, 0u);
    EXPECT_EQ(gameState.enemiesLeft, 0u);
    EXPECT_EQ(gameState.playerHit, 0u);
    EXPECT_EQ(gameState.levelTimeLimit, 0.0);
    EXPECT_EQ(gameState.frameTime, 0u);
    EXPECT_EQ(gameState.levelStartTime, 0u);
    EXPECT_EQ(rand(), RandomGenerator{}.next()) << "the sequence starts over";
    EXPECT_TRUE(test::listedObjects().empty());
    EXPECT_EQ(swarmDx, 0);
    EXPECT_EQ(swarmDy, 0);
    EXPECT_EQ(swarmTurnTime, 0u);
    EXPECT_EQ(squadDx, 0);
    EXPECT_EQ(squadDy, 0);
}

}  // namespace
}  // namespace qv
