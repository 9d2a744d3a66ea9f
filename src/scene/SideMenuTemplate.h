// The side menu: a drawer from the left over the dimmed current screen.
#pragma once

#include "engine/Template.h"
#include "shell/SideMenu.h"

namespace halden {

struct SceneContext;

class SideMenuTemplate {
  public:
    static engine::Template<SideMenu> Make(const SceneContext& context);
};

}  // namespace halden
