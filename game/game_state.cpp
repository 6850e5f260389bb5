#include "game/game_state.h"

namespace qv {

GameState gameState;

}  // namespace qv
