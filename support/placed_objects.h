#pragma once
#include <cstdint>
#include <vector>

#include "game/game_object.h"

namespace qv::test {

// Where a listed object of a kind stands.
struct Placed {
    ObjectKind kind;
    int32_t x, y;
    bool operator==(const Placed&) const = default;
};

// The registry from the oldest object to the newest: the order the objects were built in.
std::vector<Placed> listedInBuildOrder();

}  // namespace qv::test
