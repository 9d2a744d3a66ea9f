// A row of the occurrence filter: icon, kind name and the selection box.
#pragma once

#include "engine/Template.h"
#include "map/FilterPrefab.h"

namespace halden {

struct SceneContext;

class FilterPrefabTemplate {
  public:
    static constexpr float kRowHeight = 126;  // a finger's height: the rows touch

    static engine::Template<FilterPrefab> Make(const SceneContext& context);
};

}  // namespace halden
