// The map: the tile map component filling its parent, wrapped by `Map`.
// Screens attach a copy where their map goes.
#pragma once

#include "engine/Template.h"
#include "map/Map.h"

namespace halden {

struct SceneContext;

class MapTemplate {
  public:
    static engine::Template<Map> Make(const SceneContext& context);
};

}  // namespace halden
