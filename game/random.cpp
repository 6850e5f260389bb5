#include "game/random.h"

namespace qv {

RandomGenerator gameRandom;

}  // namespace qv
