// The emergency screen: four large buttons, one per kind of emergency, each
// calling 112 and sending the profile and position; the button that leads to
// the profile when there is none; the explanations above and below.
#pragma once

#include "engine/Template.h"
#include "screens/EmergencyMenu.h"

namespace halden {

struct SceneContext;

class EmergencyMenuTemplate {
  public:
    static engine::Template<EmergencyMenu> Make(const SceneContext& context);
};

}  // namespace halden
