/*
 * Copies each listed object's kind and position, then reverses the list because forEachListed
 * visits the newest object first.
 */
#include "support/placed_objects.h"

#include <algorithm>

#include "game/object_registry.h"

namespace qv::test {

std::vector<Placed> listedInBuildOrder() {
    std::vector<Placed> placed;
    forEachListed([&](const GameObject& object, bool) { placed.push_back({object.kind, object.x, object.y}); });
    std::reverse(placed.begin(), placed.end());
    return placed;
}

}  // namespace qv::test
