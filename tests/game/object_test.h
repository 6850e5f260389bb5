#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "game/game_object.h"
#include "game/random.h"
#include "platform/headless/headless_world.h"
#include "support/temp_dir.h"

namespace qv {
// Kinds show as their numbers in failure messages.
inline std::ostream& operator<<(std::ostream& out, ObjectKind kind) { return out << imageOf(kind); }
}  // namespace qv

namespace qv::test {

// Image sizes of the object kinds in the fixture archive: different for every kind, so a size
// taken from the wrong image shows. The squad's odd width checks that width / 2 rounds down.
struct KindSize {
    ObjectKind kind;
    int32_t width;
    int32_t height;
};
inline constexpr KindSize kindSizes[] = {
    {ObjectKind::player, 40, 30},     {ObjectKind::playerShot, 4, 14},    {ObjectKind::enemyBullet, 6, 10},
    {ObjectKind::driftEnemy, 32, 24}, {ObjectKind::descendEnemy, 34, 26}, {ObjectKind::slowDriftEnemy, 36, 28},
    {ObjectKind::sweepEnemy, 38, 30}, {ObjectKind::bounceEnemy, 40, 32},  {ObjectKind::swarmEnemy, 42, 34},
    {ObjectKind::squadEnemy, 45, 24}, {ObjectKind::zigzagEnemy, 46, 26},
};
const KindSize& sizeOf(ObjectKind kind);

// A fresh game for every case: the process state as at program start (and again after the case),
// a headless world at tick 0 and a fixture archive with the sizes above.
class ObjectTest : public ::testing::Test {
protected:
    ObjectTest();
    ~ObjectTest() override;

    HeadlessWorld world;
    TempDir dir;
};

// Creates the object of that kind at (x, y), as its creator would, with createObject.
GameObject* spawn(ObjectKind kind, int32_t x, int32_t y);
// A plain object with the given box; kind decides its role in collisions.
GameObject* box(ObjectKind kind, int32_t x, int32_t y, int32_t width, int32_t height);

// The listed objects, newest first, and whether the object's node is marked dead.
std::vector<GameObject*> listedObjects();
int countListed(ObjectKind kind);
bool isMarkedDead(const GameObject* object);

// One update of a shot or bullet: where it ends and whether it killed itself.
struct FlightCase {
    int32_t y;
    uint32_t elapsed;
    int32_t expectedY;
    bool dead;
};
// Runs each case on a fresh object of that kind at x 100.
void expectFlights(ObjectKind kind, std::initializer_list<FlightCase> cases);

// The generator after skipping draws from the start of the sequence.
RandomGenerator generatorAfter(int draws, RandomGenerator from = RandomGenerator{});

}  // namespace qv::test
