// The node tree of the profile screen: the form in a scrolling area of the
// main-screen frame, the field pop-up, the date picker, and the terms pop-up
// over the frame's cover, so a new user sees it while the screen settles.
#pragma once

#include "engine/Template.h"
#include "screens/ProfileMenu.h"

namespace halden {

struct SceneContext;

class ProfileMenuTemplate {
  public:
    static constexpr float kPanelClip = 0.2f;

    static engine::Template<ProfileMenu> Make(const SceneContext& context);
};

}  // namespace halden
