// The start-up screen: the service's name over the app's blue, the loading
// mark, the SOS button that works before anything has loaded, the language
// flags, and the screen's own cover for the hand-over to the next screen.
#pragma once

#include "engine/Template.h"
#include "shell/SplashMenu.h"

namespace halden {

struct SceneContext;

class SplashMenuTemplate {
  public:
    static engine::Template<SplashMenu> Make(const SceneContext& context);
};

}  // namespace halden
