#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/collisions.h"
#include "game/enemies.h"
#include "game/game_state.h"
#include "game/object_registry.h"
#include "game/player.h"
#include "game/support/object_test.h"
#include "gfx/image_archive.h"
#include "platform/devices.h"
#include "support/fixture_archive.h"

namespace qv {
namespace {

using test::ObjectTest;
using test::listedObjects;

// An object that logs its updates and destruction, and may act during its update.
struct Probe : GameObject {
    Probe(uint32_t probeKind, std::vector<Probe*>& updates) : updates(updates) { kind = probeKind; }
    ~Probe() override { ++destroyed; }
    void update(uint32_t) override {
        updates.push_back(this);
        if (onUpdate) onUpdate();
    }

    std::vector<Probe*>& updates;
    std::function<void()> onUpdate;
    static inline int destroyed = 0;
};

class Registry : public ObjectTest {
protected:
    Registry() { Probe::destroyed = 0; }
    Probe* probe(uint32_t kind) { return createObject<Probe>(kind, updates); }
    std::vector<Probe*> updates;
};

TEST_F(Registry, ListsNewestFirstAndFindsTheNewestOfAKind) {
    Probe* oldest = probe(4);
    Probe* middle = probe(5);
    Probe* newest = probe(4);
    EXPECT_EQ(listedObjects(), (std::vector<GameObject*>{newest, middle, oldest}));
    EXPECT_EQ(findByKind(4), newest);
    EXPECT_EQ(findByKind(5), middle);
    EXPECT_EQ(findByKind(6), nullptr);
    updateAll(16);
    EXPECT_EQ(updates, (std::vector<Probe*>{newest, middle, oldest}));
}

TEST_F(Registry, DeadObjectsStayVisibleUntilTheSweepWhichKeepsTheOrderAndDestroysThem) {
    Probe* oldest = probe(4);
    Probe* victim = probe(5);
    Probe* killer = probe(6);
    Probe* newest = probe(7);
    // Killed early in the pass, the victim is still updated when the pass reaches it.
    killer->onUpdate = [victim] { victim->kill(); };
    updateAll(16);
    EXPECT_EQ(updates, (std::vector<Probe*>{newest, killer, victim, oldest}));
    EXPECT_TRUE(test::isMarkedDead(victim));
    EXPECT_EQ(findByKind(5), victim);
    victim->kill();  // already dead: nothing else changes
    markDead(victim);
    EXPECT_EQ(listedObjects().size(), 4u);
    EXPECT_EQ(Probe::destroyed, 0);

    sweep();
    EXPECT_EQ(listedObjects(), (std::vector<GameObject*>{newest, killer, oldest}));
    EXPECT_EQ(Probe::destroyed, 1);
    EXPECT_EQ(findByKind(5), nullptr);
    sweep();
    EXPECT_EQ(Probe::destroyed, 1);
}

TEST_F(Registry, MarkAllDeadAndSweepEmptyTheList) {
    for (uint32_t kind = 1; kind <= 11; ++kind) probe(kind);
    markAllDead();
    EXPECT_NE(findByKind(1), nullptr);
    sweep();
    EXPECT_TRUE(listedObjects().empty());
    EXPECT_EQ(Probe::destroyed, 11);
    for (uint32_t kind = 0; kind <= 12; ++kind) EXPECT_EQ(findByKind(kind), nullptr);
    // Every walk of an empty list is harmless.
    markAllDead();
    sweep();
    updateAll(16);
    drawAll();
}

TEST_F(Registry, AnObjectMadeDuringAPassIsSkippedByItAndSeenByEveryLaterWalk) {
    Probe* older = probe(4);
    Probe* spawner = probe(4);
    Probe* spawned = nullptr;
    spawner->onUpdate = [&] {
        if (spawned == nullptr) spawned = probe(3);
    };
    updateAll(16);
    EXPECT_EQ(updates, (std::vector<Probe*>{spawner, older}));
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(findByKind(3), spawned);
    updates.clear();
    updateAll(16);
    EXPECT_EQ(updates, (std::vector<Probe*>{spawned, spawner, older}));
}

TEST_F(Registry, ABulletFiredDuringThePassHitsThePlayerInTheSameFramesCollisionPass) {
    // One enemy left and 300 ms elapsed: the firing test (draw mod 300 < 300) always fires.
    gameState.enemiesLeft = 1;
    GameObject* enemy = test::spawn(kindSlowDriftEnemy, 400, 300);
    GameObject* player = test::spawn(kindPlayer, 440, 290);
    updateAll(300);
    EXPECT_EQ(enemy->x, 450);
    GameObject* bullet = findByKind(kindEnemyBullet);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(listedObjects().front(), bullet);
    EXPECT_EQ(bullet->y, 300) << "the bullet must not move in the pass that fired it";

    resolveCollisions();
    // The player touches both; the bullet, newest, is the one that hits.
    EXPECT_TRUE(test::isMarkedDead(bullet));
    EXPECT_FALSE(test::isMarkedDead(enemy));
    EXPECT_FALSE(test::isMarkedDead(player));
    EXPECT_EQ(gameState.playerHit, 1u);
    EXPECT_EQ(gameState.enemiesLeft, 0u);
}

TEST_F(Registry, DrawAllPaintsNewestFirstSoTheOldestEndsOnTop) {
    ASSERT_TRUE(startDevices());
    // Two kinds of one size in distinct colours, overlapping.
    const std::string path = dir.file("colours.egf");
    test::writeFile(path, test::archiveBytes({{.id = 4, .width = 40, .height = 30, .fill = 0x1111},
                                              {.id = 5, .width = 40, .height = 30, .fill = 0x2222}}));
    imageArchive = ImageArchive(path);
    test::box(4, 100, 100, 40, 30);
    test::box(5, 120, 100, 40, 30);
    backBuffer->clear();
    drawAll();
    const uint16_t* row = backBuffer->pixels() + 110 * backBuffer->pitch() / 2;
    EXPECT_EQ(row[110], 0x1111);
    EXPECT_EQ(row[130], 0x1111) << "the older object is drawn last, over the newer one";
    EXPECT_EQ(row[150], 0x2222);
    EXPECT_EQ(row[170], 0);
    stopDevices();
}

TEST_F(Registry, ClearingDestroysEveryNodeAndObjectDeadOrNot) {
    probe(4);
    Probe* dead = probe(5);
    dead->kill();
    probe(6);
    clearRegistry();
    EXPECT_TRUE(listedObjects().empty());
    EXPECT_EQ(Probe::destroyed, 3);
    clearRegistry();
    EXPECT_EQ(Probe::destroyed, 3);
}

}  // namespace
}  // namespace qv
