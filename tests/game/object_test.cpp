/*
 * Support code for the game-object tests. The fixture resets the process state and points
 * imageArchive at a file built from kindSizes, so spawned objects have known sizes. The list
 * helpers read the registry through forEachListed, and expectFlights joins spawn, a single update
 * and isMarkedDead into one check.
 */
#include "object_test.h"

#include <stdexcept>

#include "game/enemies.h"
#include "game/new_enemy.h"
#include "game/object_registry.h"
#include "game/player.h"
#include "app/process_state.h"
#include "gfx/image_archive.h"
#include "support/fixture_archive.h"

namespace qv::test {

const KindSize& sizeOf(ObjectKind kind) {
    for (const KindSize& size : kindSizes)
        if (size.kind == kind) return size;
    throw std::invalid_argument("no fixture size for kind " + std::to_string(imageOf(kind)));
}

ObjectTest::ObjectTest() {
    // Checked before the case creates anything, because leftovers would be updated, found and
    // counted along with its own objects.
    EXPECT_TRUE(listedObjects().empty()) << "an earlier case left objects listed";
    resetProcessState();
    // Only the object images: the full-screen pictures would cost far more than every case here.
    std::vector<FixtureImage> images;
    for (const KindSize& size : kindSizes)
        images.push_back({imageOf(size.kind), static_cast<uint32_t>(size.width), static_cast<uint32_t>(size.height)});
    const std::string path = dir.file("objects.egf");
    writeFile(path, archiveBytes(images));
    imageArchive = ImageArchive(path);
    std::string reason;
    EXPECT_TRUE(imageArchive.usable(reason)) << reason;
}

ObjectTest::~ObjectTest() {
    resetProcessState();
    // Members are destroyed after this body, so imageArchive stops referring to the file in dir
    // before dir goes.
    imageArchive = ImageArchive();
}

GameObject* spawn(ObjectKind kind, int32_t x, int32_t y) {
    switch (kind) {
        case ObjectKind::player: return createObject<Player>(x, y);
        case ObjectKind::playerShot: return createObject<PlayerShot>(x, y);
        case ObjectKind::enemyBullet: return createObject<EnemyBullet>(x, y);
        default: break;
    }
    // A null from newEnemy becomes an exception, so callers can use the result unchecked.
    if (GameObject* enemy = newEnemy(kind, x, y)) return enemy;
    throw std::invalid_argument("no object of kind " + std::to_string(imageOf(kind)));
}

GameObject* box(ObjectKind kind, int32_t x, int32_t y, int32_t width, int32_t height) {
    // The size comes from the arguments, not from an image, and update is the base class's
    // whatever the kind.
    auto* object = createObject<GameObject>();
    object->kind = kind;
    object->x = x;
    object->y = y;
    object->width = width;
    object->height = height;
    return object;
}

std::vector<GameObject*> listedObjects() {
    std::vector<GameObject*> objects;
    forEachListed([&](GameObject& object, bool) { objects.push_back(&object); });
    return objects;
}

int countListed(ObjectKind kind) {
    int count = 0;
    for (GameObject* object : listedObjects()) count += object->kind == kind;
    return count;
}

bool isMarkedDead(const GameObject* object) {
    int listed = 0;
    bool dead = false;
    forEachListed([&](const GameObject& listedObject, bool isDead) {
        if (&listedObject != object) return;
        ++listed;
        dead = isDead;
    });
    // An object that was already swept, or listed twice, throws here; otherwise false could be
    // mistaken for "alive".
    if (listed != 1) throw std::logic_error("object is not listed once");
    return dead;
}

void expectFlights(ObjectKind kind, std::initializer_list<FlightCase> cases) {
    for (const FlightCase& c : cases) {
        // Objects of earlier cases stay listed, but only this one is updated.
        GameObject* object = spawn(kind, 100, c.y);
        object->update(c.elapsed);
        EXPECT_EQ(object->y, c.expectedY) << "kind " << kind << " y " << c.y << " elapsed " << c.elapsed;
        EXPECT_EQ(isMarkedDead(object), c.dead) << "kind " << kind << " y " << c.y << " elapsed " << c.elapsed;
    }
}

RandomGenerator generatorAfter(int draws, RandomGenerator from) {
    // from is a copy, so the caller's generator does not advance.
    for (int i = 0; i < draws; ++i) from.next();
    return from;
}

}  // namespace qv::test
