#include <gtest/gtest.h>

#include <cstdio>

#include "support/bot.h"
#include "support/game_world.h"
#include "app/win_main.h"
#include "game/collisions.h"
#include "game/game_state.h"
#include "game/object_registry.h"

namespace qv {
namespace {

// What a game gave: the attempts' outcomes as the bot saw them at each intro card.
struct Attempt {
    uint32_t level;
    uint32_t lives;
};

// What the registry must look like whenever the play loop reads the keys, that is between the
// end of one frame (after its sweep) and the next frame's moves.
void expectRegistryInStep() {
    int listed = 0, enemies = 0, dead = 0;
    forEachListed([&](const GameObject& object, bool isDead) {
        ++listed;
        enemies += isTarget(object.kind) ? 1 : 0;
        dead += isDead ? 1 : 0;
    });
    ASSERT_EQ(dead, 0) << "a dead node survived the sweep";
    ASSERT_LT(listed, 200) << "objects pile up";
    // Only a hit takes a count without an enemy dying, and a hit ends the attempt at once.
    ASSERT_EQ(static_cast<uint32_t>(enemies), gameState.enemiesLeft) << "listed enemies and the count differ";
}

std::vector<Attempt> playWithBot(test::GameWorld& game) {
    std::vector<Attempt> attempts;
    bool wasEmpty = false;
    game.world.setKeySource([&](uint64_t read, KeySnapshot& keys) {
        // The registry empties before every attempt; the first read after that starts one.
        const bool empty = findFirst([](const GameObject&) { return true; }) == nullptr;
        if (empty && !wasEmpty && gameState.level <= 8) attempts.push_back({gameState.level, gameState.lives});
        wasEmpty = empty;
        if (findByKind(ObjectKind::player) != nullptr && gameState.lives > 0) expectRegistryInStep();
        test::botKeys(read, keys);
    });
    EXPECT_EQ(WinMain(), 0);
    return attempts;
}

TEST(BotGameTest, BotPlaysAWholeGameFromLevelOneWithTheRegistryInStepEveryFrame) {
    test::GameWorld game;
    const std::vector<Attempt> attempts = playWithBot(game);
    const uint32_t cleared = gameState.level - 1;
    std::printf("bot game: %u of 8 levels cleared, score %u, %zu attempts, %llu frames, %.0f s of play\n", cleared,
                gameState.score, attempts.size(), static_cast<unsigned long long>(game.world.presents()),
                game.world.ticks() / 1000.0);
    for (const Attempt& attempt : attempts)
        std::printf("  attempt at level %u with %u lives\n", attempt.level, attempt.lives);
    EXPECT_EQ(gameState.lives, 0u);
    // The bot wins on the real pictures: every level can be played through, with kills in each.
    EXPECT_EQ(cleared, 8u);
}

}  // namespace
}  // namespace qv
