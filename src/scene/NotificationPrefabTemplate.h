// One notification of the list: its title, its text and its age, one under the other, as tall as
// the texts.
#pragma once

#include "engine/Template.h"
#include "screens/NotificationPrefab.h"

namespace halden {

struct SceneContext;

class NotificationPrefabTemplate {
  public:
    static engine::Template<NotificationPrefab> Make(const SceneContext& context);
};

}  // namespace halden
