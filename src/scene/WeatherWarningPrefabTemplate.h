// The node tree of one card of the warnings list.
#pragma once

#include "engine/Template.h"
#include "map/WeatherWarningPrefab.h"

namespace halden {

struct SceneContext;

class WeatherWarningPrefabTemplate {
  public:
    static engine::Template<WeatherWarningPrefab> Make(const SceneContext& context);
};

}  // namespace halden
