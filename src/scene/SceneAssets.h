// The scene's assets — theme, skin and screen linkers — held by one object
// of the scene so that they live exactly as long as it, and the context the
// templates are built with.
#pragma once

#include <memory>
#include <optional>

#include "engine/Component.h"
#include "engine/Template.h"
#include "map/Map.h"
#include "scene/Linkers.h"
#include "scene/SceneContext.h"
#include "shell/AppImageAndColors.h"
#include "shell/UIData.h"

namespace halden {

class SceneAssets : public engine::Component {
  public:
    AppImageAndColors theme;
    UIData skin;
    Linkers linkers;
    std::optional<SceneContext> context;  // set once the state and manager exist
    // The map; a screen with a map attaches a copy where its map goes.
    std::optional<engine::Template<Map>> mapTemplate;
};

}  // namespace halden
