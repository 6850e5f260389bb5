#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/collisions.h"
#include "game/game_state.h"
#include "game/object_registry.h"
#include "game/player.h"
#include "game/support/object_test.h"
#include "gfx/drawing.h"
#include "platform/clock.h"
#include "platform/devices.h"

namespace qv {
namespace {

using test::ObjectTest;

// What a run leaves behind, to compare two runs of the same script.
struct Outcome {
    uint32_t score = 0;
    uint32_t hits = 0;
    uint32_t clears = 0;
    uint32_t randomState = 0;
    uint32_t ticks = 0;
    bool operator==(const Outcome&) const = default;
};

// Plays frames the way the play loop does (draw, steer, fire, update, collide, sweep), with a
// simple bot at the controls, and starts a fresh attempt after every hit or cleared formation.
class SimulatedPlay {
public:
    explicit SimulatedPlay(uint32_t level) : level_(level) { startAttempt(); }

    Outcome run(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            playFrame(frame);
            if (::testing::Test::HasFatalFailure()) break;
        }
        outcome_.score = gameState.score;
        outcome_.randomState = gameRandom.state;
        outcome_.ticks = getTickCount();
        return outcome_;
    }

private:
    void startAttempt() {
        markAllDead();
        sweep();
        // Three rows of six, the level-5 formation starting left of the screen as it does in play.
        const int32_t left = level_ == 5 ? -600 : 40;
        for (int32_t row = 0; row < 3; ++row)
            for (int32_t column = 0; column < 6; ++column)
                test::spawn(3 + level_, left + column * 90, 30 + row * 60);
        gameState.enemiesLeft = 18;
        player_ = test::spawn(kindPlayer, 400, 574 - test::sizeOf(kindPlayer).height);
        lastTick_ = getTickCount();
    }

    void playFrame(int frame) {
        sleepMilliseconds(frame % 3 == 2 ? 17 : 16);
        gameState.frameTime = getTickCount();
        clearFrame();
        drawAll();
        const uint32_t elapsed = gameState.frameTime - lastTick_;
        lastTick_ = gameState.frameTime;
        steer(elapsed);
        if (findByKind(kindPlayerShot) == nullptr)
            new PlayerShot(player_->x + player_->width / 2 - 2, player_->y - test::sizeOf(kindPlayerShot).height);
        updateAll(elapsed);
        resolveCollisions();
        sweep();
        for (RegistryNode* node = registryHead; node != nullptr; node = node->next)
            ASSERT_EQ(node->dead, 0u) << "a dead node survived the sweep";
        ASSERT_LT(test::listedObjects().size(), 200u) << "objects pile up";
        if (gameState.playerHit) {
            ++outcome_.hits;
            gameState.playerHit = 0;
            startAttempt();
        } else {
            // Without a hit, every kill was an enemy's, so the count matches the listed enemies.
            int enemies = 0;
            for (GameObject* object : test::listedObjects()) enemies += object->kind >= kindDriftEnemy;
            ASSERT_EQ(static_cast<uint32_t>(enemies), gameState.enemiesLeft) << "frame " << frame;
            if (gameState.enemiesLeft == 0) {
                ++outcome_.clears;
                startAttempt();
            }
        }
    }

    // Moves under the lowest enemy on the screen, half a pixel a millisecond.
    void steer(uint32_t elapsed) {
        const GameObject* target = nullptr;
        for (GameObject* object : test::listedObjects())
            if (object->kind >= kindDriftEnemy && object->x >= 0 && object->x < 800 && object->y < player_->y &&
                (target == nullptr || object->y > target->y))
                target = object;
        if (target == nullptr) return;
        const int32_t aim = target->x + target->width / 2 - player_->width / 2;
        const auto step = static_cast<int32_t>(elapsed / 2);
        if (aim > player_->x) player_->x += std::min(step, aim - player_->x);
        if (aim < player_->x) player_->x -= std::min(step, player_->x - aim);
    }

    uint32_t level_;
    GameObject* player_ = nullptr;
    uint32_t lastTick_ = 0;
    Outcome outcome_;
};

class SimulatedAttempt : public ObjectTest {
protected:
    SimulatedAttempt() { EXPECT_TRUE(startDevices()); }
    ~SimulatedAttempt() override { stopDevices(); }
};

TEST_F(SimulatedAttempt, EveryLevelRunsAThousandFramesConsistently) {
    for (uint32_t level = 1; level <= 8; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        gameState.level = level;
        const Outcome outcome = SimulatedPlay(level).run(1000);
        if (HasFatalFailure()) return;
        // The bot scores in every level: shots, kills and sweeps really happen.
        EXPECT_GT(outcome.score, 0u);
        gameState.score = 0;
    }
}

TEST_F(SimulatedAttempt, TheSameStartPlaysTheSameGame) {
    gameState.level = 7;
    const Outcome first = SimulatedPlay(7).run(600);
    gameState = GameState{};
    gameState.level = 7;
    gameRandom = RandomGenerator{};
    world.setTicks(0);
    const Outcome second = SimulatedPlay(7).run(600);
    EXPECT_EQ(second, first);
}

}  // namespace
}  // namespace qv
