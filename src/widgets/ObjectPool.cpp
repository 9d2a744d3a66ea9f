// Handing out and taking back the pool's copies.
#include "widgets/ObjectPool.h"

#include <algorithm>
#include <stdexcept>

#include "engine/MissingReferenceError.h"
#include "engine/Node.h"

namespace halden {

// Lends out queued copies and makes new ones only when the queue falls short. Both getters run a
// check that purges destroyed copies, top up from the prefab if needed, then take from the front;
// new and returned copies join the back. The queue holds weak references, so a copy destroyed
// elsewhere leaves an empty entry to purge.
engine::Component& ObjectPool::GetPrefab() {
    if (!CheckIfPoolIsNotEmpty()) {
        CreateObjectToPool(1);
    }
    return DequeuePrefab();
}

std::vector<engine::Component*> ObjectPool::GetSomePrefabs(int number) {
    if (number <= 0) {
        throw std::invalid_argument(kNotPositive);
    }
    if (!CheckIfPoolHaveEnoughPrefabs(number)) {
        // The check has just purged dead entries, so the size counts live copies: asked for 5 with
        // 2 queued, 3 are made.
        CreateObjectToPool(number - static_cast<int>(prefabPool.size()));
    }
    std::vector<engine::Component*> objects;
    for (int i = 0; i < number; ++i) {
        objects.push_back(&DequeuePrefab());
    }
    return objects;
}

void ObjectPool::ReturnPrefabToPool(engine::Component& object) {
    object.GetNode().SetActive(false);
    prefabPool.emplace_back(&object);
}

// Copies of the former prefab stay queued and are handed out before copies of the new one.
void ObjectPool::SetNewPrefab(engine::Template<engine::Component> object) {
    prefab = std::move(object);
}

void ObjectPool::CreateObjectToPool(int number) {
    if (!prefab) {
        throw engine::MissingReferenceError("ObjectPool " + Name() + " has no prefab");
    }
    for (int i = 0; i < number; ++i) {
        prefabPool.emplace_back(&prefab->Instantiate(GetNode()));
    }
}

bool ObjectPool::CheckIfPoolIsNotEmpty() {
    DropDestroyed();
    return !prefabPool.empty();
}

bool ObjectPool::CheckIfPoolHaveEnoughPrefabs(int number) {
    DropDestroyed();
    return static_cast<int>(prefabPool.size()) >= number;
}

engine::Component& ObjectPool::DequeuePrefab() {
    // Can be called without the getters' check, so it purges before dereferencing the front.
    DropDestroyed();
    if (prefabPool.empty()) {
        throw std::out_of_range("ObjectPool " + Name() + " is empty");
    }
    engine::Component& object = *prefabPool.front();
    prefabPool.pop_front();
    object.GetNode().SetActive(true);
    return object;
}

void ObjectPool::DropDestroyed() {
    std::erase_if(prefabPool, [](const engine::Weak<engine::Component>& copy) { return !copy; });
}

}  // namespace halden
