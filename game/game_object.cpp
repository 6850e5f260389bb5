#include "game/game_object.h"

#include "game/object_registry.h"
#include "gfx/drawing.h"
#include "gfx/image_archive.h"
#include "platform/devices.h"

namespace qv {

void GameObject::kill() { markDead(this); }

void GameObject::update(uint32_t) {}

void GameObject::draw() { drawImage(imageOf(kind), backBuffer, x, y); }

void GameObject::place(int32_t newX, int32_t newY, ObjectKind newKind) {
    x = newX;
    y = newY;
    kind = newKind;
    // The start-up check guarantees every object image; without one the object has no extent.
    if (const ImageEntry* image = findImage(imageOf(kind))) {
        width = static_cast<int32_t>(image->width);
        height = static_cast<int32_t>(image->height);
    }
}

}  // namespace qv
