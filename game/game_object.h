#pragma once
#include <cstdint>

namespace qv {

// An object's kind, which is also the id of the image it is drawn with.
enum ObjectKind : uint32_t {
    kindPlayer = 1,
    kindPlayerShot = 2,
    kindEnemyBullet = 3,
    kindDriftEnemy = 4,
    kindDescendEnemy = 5,
    kindSlowDriftEnemy = 6,
    kindSweepEnemy = 7,
    kindBounceEnemy = 8,
    kindSwarmEnemy = 9,
    kindSquadEnemy = 10,
    kindZigzagEnemy = 11,
};

// Everything that moves on the play screen. Objects are made with createObject, which lists them
// in the registry; the registry owns them from then on.
class GameObject {
public:
    GameObject() = default;
    virtual ~GameObject() = default;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    // Marks the object dead; it stays visible to every walk until the next sweep.
    virtual void kill();
    // Advances the object by the frame's elapsed milliseconds.
    virtual void update(uint32_t elapsed);
    // Draws image kind at (x, y) on the back buffer.
    void draw();

    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t kind = 0;

protected:
    // Sets position, kind, and the size of image kind.
    void place(int32_t x, int32_t y, uint32_t kind);
};

}  // namespace qv
