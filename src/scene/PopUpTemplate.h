// The general pop-up: a card over a dimmed screen with an icon or a photo, a
// message and its buttons; every button also closes the card.
#pragma once

#include "engine/Template.h"
#include "shell/PopUp.h"

namespace halden {

struct SceneContext;

class PopUpTemplate {
  public:
    static engine::Template<PopUp> Make(const SceneContext& context);
};

}  // namespace halden
