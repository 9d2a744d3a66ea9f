// A row of the contact kinds: the kind's icon, its title and an arrow, the whole row a button.
#pragma once

#include "engine/Template.h"
#include "screens/FirstContactPrefab.h"

namespace halden {

struct SceneContext;

class FirstContactPrefabTemplate {
  public:
    static engine::Template<FirstContactPrefab> Make(const SceneContext& context);
};

}  // namespace halden
