#include "app/process_state.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/high_score.h"
#include "game/game_state.h"
#include "game/object_registry.h"
#include "game/random.h"
#include "game/roaming_enemies.h"
#include "platform/input.h"
#include "tests/game/object_test.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

class ProcessState : public test::ObjectTest {};

TEST_F(ProcessState, ResetPutsEveryProcessWideValueBackToProgramStart) {
    test::TempDir folder(true);  // where the high score is loaded from and saved to
    std::filesystem::create_directory(folder.file("hiscr.dat"));
    loadHighScore();  // a "hiscr.dat" that cannot be read is not saved over in this run
    gameState = {1, 5, 700, 900, 3, 1, 25000.0, 1234, 1000};
    rand();
    test::spawn(ObjectKind::swarmEnemy, 0, 0);
    test::spawn(ObjectKind::squadEnemy, 0, 0);
    swarmDx = 1;
    swarmDy = 2;
    swarmTurnTime = 77;
    markDead(test::spawn(ObjectKind::driftEnemy, 0, 0));
    keyboardState[keySpace] = 0x80;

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
    EXPECT_EQ(keyboardState, KeySnapshot{}) << "every key up";
    // The animation time's reset is seen in what is drawn: DrawingTest.ProcessResetStartsTheAnimationOver.

    std::filesystem::remove(folder.file("hiscr.dat"));
    gameState.score = 500;
    saveHighScore();
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.file("hiscr.dat"))) << "saves happen again";
}

}  // namespace
}  // namespace qv
