#pragma once
#include "game/game_object.h"

namespace qv {

// An enemy bullet: falls, and plays shot2 when it starts on the screen.
class EnemyBullet : public GameObject {
public:
    EnemyBullet(int32_t x, int32_t y);
    void update(uint32_t elapsed) override;
};

// What every enemy kind shares: the standard kill (marked dead, explosion2) and firing.
class Enemy : public GameObject {
public:
    void kill() override;

protected:
    Enemy(int32_t x, int32_t y, ObjectKind kind);
    // Constructs an EnemyBullet at (x + width / 2, y).
    void fireBullet();
    // Draws once, and fires when the draw mod (enemiesLeft * factor) is below elapsed.
    void firingTest(uint32_t elapsed, uint32_t factor);
};

// Enemies whose kill drops one last bullet before the standard kill.
class FiringKillEnemy : public Enemy {
public:
    void kill() override;

protected:
    using Enemy::Enemy;
};

class DriftEnemy : public Enemy {  // level 1
public:
    DriftEnemy(int32_t x, int32_t y);
    void update(uint32_t elapsed) override;
};

class DescendEnemy : public Enemy {  // level 2
public:
    DescendEnemy(int32_t x, int32_t y);
    void update(uint32_t elapsed) override;
};

class SlowDriftEnemy : public Enemy {  // level 3
public:
    SlowDriftEnemy(int32_t x, int32_t y);
    void update(uint32_t elapsed) override;
};

class SweepEnemy : public FiringKillEnemy {  // level 4
public:
    SweepEnemy(int32_t x, int32_t y);
    void update(uint32_t elapsed) override;
    int32_t direction = 1;
};

}  // namespace qv
