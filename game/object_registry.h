#pragma once
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "game/game_object.h"

namespace qv {

// One entry of the registry's list, newest first. The node owns its object, and the list owns
// its nodes: unlinking a node in the sweep destroys the object with it.
struct RegistryNode {
    std::unique_ptr<GameObject> object;
    uint32_t dead = 0;  // 1 once marked dead, never cleared
    std::unique_ptr<RegistryNode> next;
};

namespace registry_detail {
// An empty node, or nullptr when no memory can be had for one.
std::unique_ptr<RegistryNode> allocateNode();
// Puts the node, now holding object, at the head of the list.
void listAtHead(std::unique_ptr<RegistryNode> node, std::unique_ptr<GameObject> object);
// The newest node; nullptr when the list is empty.
RegistryNode* head();
}  // namespace registry_detail

// Builds an Object from args and lists it at the head of the registry, which owns it from then
// on. Without memory for the node or the object nothing is built or listed, and the result is
// nullptr. The node is had first, so an object that could not be listed never runs its constructor.
template <class Object, class... Args>
Object* createObject(Args&&... args) {
    std::unique_ptr<RegistryNode> node = registry_detail::allocateNode();
    if (!node) return nullptr;
    std::unique_ptr<Object> object(new (std::nothrow) Object(std::forward<Args>(args)...));
    if (!object) return nullptr;
    Object* created = object.get();
    registry_detail::listAtHead(std::move(node), std::move(object));
    return created;
}

// Calls visit(object, dead) for every listed object, newest first.
template <class Visit>
void forEachListed(Visit&& visit) {
    for (RegistryNode* node = registry_detail::head(); node != nullptr; node = node->next.get())
        visit(*node->object, node->dead != 0);
}

// The first listed object, newest first, for which test(object) holds; nullptr if none. Like every
// walk, it sees objects marked dead until the sweep.
template <class Test>
GameObject* findFirst(Test&& test) {
    for (RegistryNode* node = registry_detail::head(); node != nullptr; node = node->next.get())
        if (test(*node->object)) return node->object.get();
    return nullptr;
}

// The newest listed object of that kind; nullptr if none.
GameObject* findByKind(ObjectKind kind);
// Marks every node that holds object dead.
void markDead(const GameObject* object);
void markAllDead();
// Unlinks every dead node, destroying it and its object; the others keep their order.
void sweep();
// Calls update on every listed object, newest first; objects listed meanwhile are not visited.
void updateAll(uint32_t elapsed);
void drawAll();

// The registry as a whole. It has no state of its own (the functions above work on the list
// directly); it is there to be destroyed at shutdown, which empties the list.
class ObjectRegistry {
public:
    // The one registry, made on the first call; nullptr only when no memory can be had for it, and
    // then nothing is to be destroyed. Making it leaves the list as it is.
    static ObjectRegistry* instance();
    // Destroys every listed node and its object, dead or not, one by one from the head; the next
    // instance() makes a new registry.
    virtual ~ObjectRegistry();
    ObjectRegistry(const ObjectRegistry&) = delete;
    ObjectRegistry& operator=(const ObjectRegistry&) = delete;

private:
    ObjectRegistry() = default;
};

}  // namespace qv
