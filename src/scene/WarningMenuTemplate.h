// The node tree of the weather warnings screen.
#pragma once

#include "engine/Template.h"
#include "map/WarningMenu.h"

namespace halden {

struct SceneContext;

class WarningMenuTemplate {
  public:
    static engine::Template<WarningMenu> Make(const SceneContext& context);
};

}  // namespace halden
