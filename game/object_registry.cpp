#include "game/object_registry.h"

namespace qv {

namespace {
std::unique_ptr<RegistryNode> listHead;
ObjectRegistry* theRegistry = nullptr;
}  // namespace

namespace registry_detail {

std::unique_ptr<RegistryNode> allocateNode() { return std::unique_ptr<RegistryNode>(new (std::nothrow) RegistryNode); }

void listAtHead(std::unique_ptr<RegistryNode> node, std::unique_ptr<GameObject> object) {
    node->object = std::move(object);
    node->next = std::move(listHead);
    listHead = std::move(node);
}

RegistryNode* head() { return listHead.get(); }

}  // namespace registry_detail

GameObject* findByKind(ObjectKind kind) {
    return findFirst([kind](const GameObject& object) { return object.kind == kind; });
}

void markDead(const GameObject* object) {
    for (RegistryNode* node = listHead.get(); node != nullptr; node = node->next.get())
        if (node->object.get() == object) node->dead = 1;
}

void markAllDead() {
    for (RegistryNode* node = listHead.get(); node != nullptr; node = node->next.get()) node->dead = 1;
}

void sweep() {
    std::unique_ptr<RegistryNode>* link = &listHead;
    while (*link) {
        if ((*link)->dead)
            *link = std::move((*link)->next);  // the unlinked node goes, and its object with it
        else
            link = &(*link)->next;
    }
}

void updateAll(uint32_t elapsed) {
    // The next node is read after the update, so objects listed meanwhile (in front of this node)
    // are not visited.
    for (RegistryNode* node = listHead.get(); node != nullptr; node = node->next.get()) node->object->update(elapsed);
}

void drawAll() {
    for (RegistryNode* node = listHead.get(); node != nullptr; node = node->next.get()) node->object->draw();
}

ObjectRegistry* ObjectRegistry::instance() {
    if (theRegistry == nullptr) theRegistry = new (std::nothrow) ObjectRegistry;
    return theRegistry;
}

ObjectRegistry::~ObjectRegistry() {
    // One node at a time, so a long list never unwinds recursively.
    while (listHead) listHead = std::move(listHead->next);
    if (theRegistry == this) theRegistry = nullptr;
}

}  // namespace qv
