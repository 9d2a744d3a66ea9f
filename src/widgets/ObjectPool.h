// Ready copies of a template object for reuse: copies are made as children
// of the pool's object, handed out oldest first and made active, and taken
// back inactive. A copy destroyed while queued is skipped.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Template.h"
#include "engine/Weak.h"

namespace halden {

class ObjectPool : public engine::Component {
  public:
    static constexpr const char* kNotPositive =
        "ObjectPool.GetSomePrefabs number needs to be greater than 0";

    std::optional<engine::Template<engine::Component>> prefab;
    std::deque<engine::Weak<engine::Component>> prefabPool;

    engine::Component& GetPrefab();
    // Throws std::invalid_argument for a number of 0 or less.
    std::vector<engine::Component*> GetSomePrefabs(int number);
    void ReturnPrefabToPool(engine::Component& object);
    void SetNewPrefab(engine::Template<engine::Component> object);
    void CreateObjectToPool(int number);
    bool CheckIfPoolIsNotEmpty();
    bool CheckIfPoolHaveEnoughPrefabs(int number);
    engine::Component& DequeuePrefab();

  private:
    void DropDestroyed();
};

}  // namespace halden
