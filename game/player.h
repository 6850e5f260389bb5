#pragma once
#include "game/game_object.h"

namespace qv {

// The player's ship (kind 1). Its kill is the death sequence; it never marks itself dead.
class Player : public GameObject {
public:
    Player(int32_t x, int32_t y);
    // Stops all sound, sleeps 1000 ms, plays explosion1, sleeps 3000 ms.
    void kill() override;
    // Keeps the ship inside the screen horizontally.
    void update(uint32_t elapsed) override;
};

// The player's shot (kind 2); constructing one plays shot1.
class PlayerShot : public GameObject {
public:
    PlayerShot(int32_t x, int32_t y);
    // Moves up one pixel a millisecond; kills itself once above the top of the screen.
    void update(uint32_t elapsed) override;
};

}  // namespace qv
