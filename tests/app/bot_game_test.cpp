#include <gtest/gtest.h>

#include <cstdio>

#include "app/support/bot.h"
#include "app/support/game_world.h"
#include "app/win_main.h"
#include "game/game_state.h"
#include "game/object_registry.h"

namespace qv {
namespace {

// What a game gave: the attempts' outcomes as the bot saw them at each intro card.
struct Attempt {
    uint32_t level;
    uint32_t lives;
};

std::vector<Attempt> playWithBot(test::GameWorld& game) {
    std::vector<Attempt> attempts;
    bool wasEmpty = false;
    game.world.setKeySource([&](uint64_t read, KeySnapshot& keys) {
        // The registry empties before every attempt; the first read after that starts one.
        const bool empty = registryHead == nullptr;
        if (empty && !wasEmpty && gameState.level <= 8) attempts.push_back({gameState.level, gameState.lives});
        wasEmpty = empty;
        test::botKeys(read, keys);
    });
    EXPECT_EQ(WinMain(), 0);
    return attempts;
}

TEST(BotGameTest, BotPlaysAWholeGameFromLevelOne) {
    test::GameWorld game;
    const std::vector<Attempt> attempts = playWithBot(game);
    const uint32_t cleared = gameState.level - 1;
    std::printf("bot game: %u of 8 levels cleared, score %u, %zu attempts, %zu frames, %.0f s of play\n", cleared,
                gameState.score, attempts.size(), game.world.presents(),
                game.world.ticks() / 1000.0);
    for (const Attempt& attempt : attempts) std::printf("  attempt at level %u with %u lives\n", attempt.level, attempt.lives);
    EXPECT_EQ(gameState.lives, 0u);
    // The bot wins on the real pictures: every level can be played through.
    EXPECT_EQ(cleared, 8u);
}

}  // namespace
}  // namespace qv
