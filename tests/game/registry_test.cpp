/*
 * Checks the object list: creation at the front, walks from newest to oldest, marking dead, and
 * the sweep that destroys what was marked. Probe objects record their updates and count
 * destructions, and can kill or create others in the middle of a pass. Marking and destroying are
 * separate steps, so a pointer to a killed object stays valid until the sweep or until the
 * registry is deleted. Two further cases tie the walking order to collisions and to drawing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/collisions.h"
#include "game/enemies.h"
#include "game/game_state.h"
#include "game/object_registry.h"
#include "game/player.h"
#include "tests/game/object_test.h"
#include "gfx/image_archive.h"
#include "platform/devices.h"
#include "support/fixture_archive.h"

namespace qv {
namespace {

using test::listedObjects;
using test::ObjectTest;

// An object that logs its updates and destruction, and may act during its update.
struct Probe : GameObject {
    Probe(ObjectKind probeKind, std::vector<Probe*>& updates) : updates(updates) { kind = probeKind; }
    ~Probe() override { ++destroyed; }
    void update(uint32_t) override {
        updates.push_back(this);
        // The update is recorded before the action runs, so the log keeps the order of the walk.
        // Most probes have no action, and calling an empty std::function would throw.
        if (onUpdate) onUpdate();
    }

    // Refers to the fixture's vector, which is destroyed before the base fixture's destructor
    // runs. A probe still listed at that point must not use it, so the destructor touches only the
    // static counter.
    std::vector<Probe*>& updates;
    std::function<void()> onUpdate;
    static inline int destroyed = 0;
};

class Registry : public ObjectTest {
protected:
    // The counter is static and carries over between cases. The base constructor has already run
    // its reset by now, so the count starts at 0 for the case's own probes.
    Registry() { Probe::destroyed = 0; }
    Probe* probe(ObjectKind kind) { return createObject<Probe>(kind, updates); }
    std::vector<Probe*> updates;
};

TEST_F(Registry, ListsNewestFirstAndFindsTheNewestOfAKind) {
    Probe* oldest = probe(ObjectKind::driftEnemy);
    Probe* middle = probe(ObjectKind::descendEnemy);
    Probe* newest = probe(ObjectKind::driftEnemy);
    EXPECT_EQ(listedObjects(), (std::vector<GameObject*>{newest, middle, oldest}));
    EXPECT_EQ(findByKind(ObjectKind::driftEnemy), newest);
    EXPECT_EQ(findByKind(ObjectKind::descendEnemy), middle);
    EXPECT_EQ(findByKind(ObjectKind::slowDriftEnemy), nullptr);
    updateAll(16);
    EXPECT_EQ(updates, (std::vector<Probe*>{newest, middle, oldest}));
}

TEST_F(Registry, DeadObjectsStayVisibleUntilTheSweepWhichKeepsTheOrderAndDestroysThem) {
    Probe* oldest = probe(ObjectKind::driftEnemy);
    Probe* victim = probe(ObjectKind::descendEnemy);
    Probe* killer = probe(ObjectKind::slowDriftEnemy);
    Probe* newest = probe(ObjectKind::sweepEnemy);
    // Killed early in the pass, the victim is still updated when the pass reaches it.
    killer->onUpdate = [victim] { victim->kill(); };
    updateAll(16);
    EXPECT_EQ(updates, (std::vector<Probe*>{newest, killer, victim, oldest}));
    EXPECT_TRUE(test::isMarkedDead(victim));
    // Searches return dead objects too until the sweep, so a caller that needs a live one has to
    // check the mark itself.
    EXPECT_EQ(findByKind(ObjectKind::descendEnemy), victim);
    victim->kill();  // already dead: nothing else changes
    markDead(victim);
    EXPECT_EQ(listedObjects().size(), 4u);
    EXPECT_EQ(Probe::destroyed, 0);

    sweep();
    EXPECT_EQ(listedObjects(), (std::vector<GameObject*>{newest, killer, oldest}));
    EXPECT_EQ(Probe::destroyed, 1);
    EXPECT_EQ(findByKind(ObjectKind::descendEnemy), nullptr);
    // Nothing is marked any more, so a second sweep must leave the count at 1; a higher count
    // would mean an object was destroyed twice.
    sweep();
    EXPECT_EQ(Probe::destroyed, 1);
}

TEST_F(Registry, MarkAllDeadAndSweepEmptyTheList) {
    // One probe for each kind from player to zigzagEnemy inclusive, which makes the 11
    // destructions expected below.
    for (uint32_t id = imageOf(ObjectKind::player); id <= imageOf(ObjectKind::zigzagEnemy); ++id)
        probe(static_cast<ObjectKind>(id));
    markAllDead();
    EXPECT_NE(findByKind(ObjectKind::player), nullptr);
    sweep();
    EXPECT_TRUE(listedObjects().empty());
    EXPECT_EQ(Probe::destroyed, 11);
    // Goes one past the last kind, so an id that no object ever had must also give null.
    for (uint32_t id = 0; id <= imageOf(ObjectKind::zigzagEnemy) + 1; ++id)
        EXPECT_EQ(findByKind(static_cast<ObjectKind>(id)), nullptr);
    // Every walk of an empty list is harmless.
    markAllDead();
    sweep();
    updateAll(16);
    drawAll();
}

TEST_F(Registry, AnObjectMadeDuringAPassIsSkippedByItAndSeenByEveryLaterWalk) {
    Probe* older = probe(ObjectKind::driftEnemy);
    Probe* spawner = probe(ObjectKind::driftEnemy);
    Probe* spawned = nullptr;
    spawner->onUpdate = [&] {
        // The spawner acts again in the second pass. Without the null test, spawned would then
        // point to a second bullet, and the order checked at the end would be compared with the
        // wrong object.
        if (spawned == nullptr) spawned = probe(ObjectKind::enemyBullet);
    };
    updateAll(16);
    // New objects go to the front of the list, which the walk has already left behind, so the
    // bullet is not updated until the next pass.
    EXPECT_EQ(updates, (std::vector<Probe*>{spawner, older}));
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(findByKind(ObjectKind::enemyBullet), spawned);
    updates.clear();
    updateAll(16);
    EXPECT_EQ(updates, (std::vector<Probe*>{spawned, spawner, older}));
}

TEST_F(Registry, ABulletFiredDuringThePassHitsThePlayerInTheSameFramesCollisionPass) {
    // One enemy left and 300 ms elapsed: the firing test (draw mod 300 < 300) always fires.
    gameState.enemiesLeft = 1;
    GameObject* enemy = test::spawn(ObjectKind::slowDriftEnemy, 400, 300);
    GameObject* player = test::spawn(ObjectKind::player, 440, 290);
    updateAll(300);
    // In 300 ms the enemy moves 50 pixels, to 450. With its width of 36 and height of 28 it now
    // overlaps the player's box, 40 by 30 at (440, 290), so both the enemy and the bullet are
    // candidates for the hit.
    EXPECT_EQ(enemy->x, 450);
    GameObject* bullet = findByKind(ObjectKind::enemyBullet);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(listedObjects().front(), bullet);
    EXPECT_EQ(bullet->y, 300) << "the bullet must not move in the pass that fired it";

    resolveCollisions();
    // The player touches both; the bullet, newest, is the one that hits.
    EXPECT_TRUE(test::isMarkedDead(bullet));
    EXPECT_FALSE(test::isMarkedDead(enemy));
    EXPECT_FALSE(test::isMarkedDead(player));
    EXPECT_EQ(gameState.playerHit, 1u);
    // The count goes from 1 to 0 although the enemy is not marked dead, so it does not simply
    // follow the number of live enemies.
    EXPECT_EQ(gameState.enemiesLeft, 0u);
}

TEST_F(Registry, DrawAllPaintsNewestFirstSoTheOldestEndsOnTop) {
    std::string reason;
    ASSERT_TRUE(startDevices({}, reason)) << reason;
    // Two kinds of one size in distinct colours, overlapping.
    const std::string path = dir.file("colours.egf");
    test::writeFile(path, test::archiveBytes(
                              {{.id = imageOf(ObjectKind::driftEnemy), .width = 40, .height = 30, .fill = 0x1111},
                               {.id = imageOf(ObjectKind::descendEnemy), .width = 40, .height = 30, .fill = 0x2222}}));
    // Replaces the fixture's archive for this case only; the fixture's destructor drops it again.
    imageArchive = ImageArchive(path);
    test::box(ObjectKind::driftEnemy, 100, 100, 40, 30);
    test::box(ObjectKind::descendEnemy, 120, 100, 40, 30);
    backBuffer->clear();
    drawAll();
    // The pitch is in bytes and a pixel takes two, hence the division. Row 110 crosses both boxes,
    // which cover x 100 to 139 and 120 to 159: column 110 lies in the older only, 130 in both, 150
    // in the newer only and 170 in neither.
    const uint16_t* row = backBuffer->pixels() + 110 * backBuffer->pitch() / 2;
    EXPECT_EQ(row[110], 0x1111);
    EXPECT_EQ(row[130], 0x1111) << "the older object is drawn last, over the newer one";
    EXPECT_EQ(row[150], 0x2222);
    EXPECT_EQ(row[170], 0);
    stopDevices();
}

TEST_F(Registry, DestroyingTheRegistryDestroysEveryNodeAndObjectDeadOrNot) {
    probe(ObjectKind::driftEnemy);
    Probe* dead = probe(ObjectKind::descendEnemy);
    dead->kill();
    probe(ObjectKind::slowDriftEnemy);
    // The probes were listed before this first call, so objects can be created without asking for
    // the registry. The test deletes what it gets here, and that empties the list, so the probe
    // pointers must not be followed afterwards.
    ObjectRegistry* registry = ObjectRegistry::instance();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(ObjectRegistry::instance(), registry) << "one registry";
    EXPECT_EQ(listedObjects().size(), 3u) << "making the registry leaves the list as it is";
    delete registry;
    EXPECT_TRUE(listedObjects().empty());
    EXPECT_EQ(Probe::destroyed, 3);

    // A registry made afterwards is a new one, and works on the list as before.
    Probe* later = probe(ObjectKind::driftEnemy);
    registry = ObjectRegistry::instance();
    // Only non-null can be checked, because a new registry may be placed at the old one's address.
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(listedObjects(), (std::vector<GameObject*>{later}));
    delete registry;
    EXPECT_TRUE(listedObjects().empty());
    EXPECT_EQ(Probe::destroyed, 4);
}

}  // namespace
}  // namespace qv
