// A row of the contacts of one kind: the name, place and distance, as tall as its text, with an
// arrow; the whole row a button.
#pragma once

#include "engine/Template.h"
#include "screens/SecoundContactPrefab.h"

namespace halden {

struct SceneContext;

class SecoundContactPrefabTemplate {
  public:
    static engine::Template<SecoundContactPrefab> Make(const SceneContext& context);
};

}  // namespace halden
