// The about screen: the app's banner and version, the service's card with
// its e-mail, phone and web site as buttons, and the links to the
// data-protection policy, the terms and the maker's site.
#pragma once

#include "engine/Template.h"
#include "screens/HaldenMenu.h"

namespace halden {

struct SceneContext;

class HaldenMenuTemplate {
  public:
    static engine::Template<HaldenMenu> Make(const SceneContext& context);
};

}  // namespace halden
