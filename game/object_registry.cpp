#include "game/object_registry.h"

#include <new>

namespace qv {

RegistryNode* registryHead = nullptr;

namespace {
ObjectRegistry* theInstance = nullptr;

// Frees the node and the object it holds; the node must already be unlinked.
void destroy(RegistryNode* node) {
    delete node->object;
    delete node;
}
}  // namespace

void registerObject(GameObject* object) { registryHead = new RegistryNode{object, 0, registryHead}; }

GameObject* findByKind(uint32_t kind) {
    for (RegistryNode* node = registryHead; node != nullptr; node = node->next)
        if (node->object->kind == kind) return node->object;
    return nullptr;
}

void markDead(GameObject* object) {
    for (RegistryNode* node = registryHead; node != nullptr; node = node->next)
        if (node->object == object) node->dead = 1;
}

void markAllDead() {
    for (RegistryNode* node = registryHead; node != nullptr; node = node->next) node->dead = 1;
}

void sweep() {
    RegistryNode** link = &registryHead;
    while (*link != nullptr) {
        RegistryNode* node = *link;
        if (node->dead) {
            *link = node->next;
            destroy(node);
        } else {
            link = &node->next;
        }
    }
}

void updateAll(uint32_t elapsed) {
    // The next node is read after the update, so objects registered meanwhile (in front of this
    // node) are not visited.
    for (RegistryNode* node = registryHead; node != nullptr; node = node->next) node->object->update(elapsed);
}

void drawAll() {
    for (RegistryNode* node = registryHead; node != nullptr; node = node->next) node->object->draw();
}

ObjectRegistry* ObjectRegistry::instance() {
    if (theInstance == nullptr) theInstance = new (std::nothrow) ObjectRegistry;
    return theInstance;
}

ObjectRegistry::~ObjectRegistry() {
    while (registryHead != nullptr) {
        RegistryNode* node = registryHead;
        registryHead = node->next;
        destroy(node);
    }
    if (theInstance == this) theInstance = nullptr;
}

}  // namespace qv
