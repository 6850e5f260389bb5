#pragma once
#include <cstdint>

#include "gfx/image_ids.h"

namespace qv {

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
    // Draws the image of its kind at (x, y) on the back buffer.
    void draw();

    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    ObjectKind kind{};

protected:
    // Sets position, kind, and the size of the kind's image.
    void place(int32_t x, int32_t y, ObjectKind kind);
};

}  // namespace qv
