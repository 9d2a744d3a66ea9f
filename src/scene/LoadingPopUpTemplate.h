// The loading pop-up: a spinning mark and "please wait" over a dimmed screen.
#pragma once

#include "engine/Template.h"
#include "shell/LoadingPopUp.h"

namespace halden {

struct SceneContext;

class LoadingPopUpTemplate {
  public:
    static engine::Template<LoadingPopUp> Make(const SceneContext& context);
};

}  // namespace halden
