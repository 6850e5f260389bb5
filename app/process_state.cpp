/*
 * Resets the globals one by one, by assignment or through their own reset functions.
 */
#include "app/process_state.h"

#include "app/high_score.h"
#include "game/game_state.h"
#include "game/object_registry.h"
#include "game/random.h"
#include "game/roaming_enemies.h"
#include "gfx/drawing.h"
#include "platform/input.h"

namespace qv {

void resetProcessState() {
    gameState = GameState{};
    gameRandom = RandomGenerator{};
    // The registry may not exist yet; deleting it also destroys the objects still listed.
    if (ObjectRegistry* registry = ObjectRegistry::instance()) delete registry;
    swarmDx = 0;
    swarmDy = 0;
    swarmTurnTime = 0;
    squadDx = 0;
    squadDy = 0;
    setAnimationTime(0);
    forgetHighScoreFile();
    keyboardState = {};
}

}  // namespace qv
