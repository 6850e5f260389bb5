#pragma once
#include <cstdint>

#include "game/enemies.h"

namespace qv {

class BounceEnemy : public Enemy {  // level 5
public:
    BounceEnemy(int32_t x, int32_t y);
    void update(uint32_t elapsed) override;
    int32_t dx = 1;
    int32_t dy = 0;
};

class SwarmEnemy : public Enemy {  // level 6
public:
    SwarmEnemy(int32_t x, int32_t y);
    void update(uint32_t elapsed) override;
};

class SquadEnemy : public FiringKillEnemy {  // level 7
public:
    SquadEnemy(int32_t x, int32_t y);
    void update(uint32_t elapsed) override;
};

class ZigzagEnemy : public Enemy {  // level 8
public:
    ZigzagEnemy(int32_t x, int32_t y);
    void update(uint32_t elapsed) override;
    int32_t sideDirection = 1;
};

// Headings shared by every member of a swarm or a squad; each constructor resets them.
extern int32_t swarmDx;
extern int32_t swarmDy;
extern uint32_t swarmTurnTime;
extern int32_t squadDx;
extern int32_t squadDy;

}  // namespace qv
