#pragma once
#include <cstdint>

#include "game/game_object.h"

namespace qv {

// One entry of the registry's list; the node does not own its object.
struct RegistryNode {
    GameObject* object = nullptr;
    uint32_t dead = 0;
    RegistryNode* next = nullptr;
};

// The process-wide list of objects, newest first. No walk consults the dead flag.
extern RegistryNode* registryHead;

void registerObject(GameObject* object);
GameObject* findByKind(uint32_t kind);
void markDead(GameObject* object);
void markAllDead();
// Unlinks and frees every dead node, and destroys its object.
void sweep();
// Calls update on every listed object, newest first; objects registered meanwhile are not visited.
void updateAll(uint32_t elapsed);
void drawAll();

// The single registry instance; destroying it frees every node still listed and destroys its object.
class ObjectRegistry {
public:
    static ObjectRegistry* instance();
    virtual ~ObjectRegistry();

private:
    ObjectRegistry() = default;
};

}  // namespace qv
