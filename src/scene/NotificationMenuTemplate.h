// The notifications screen: its title and share button, the list of
// notifications, and the panel shown when there is none.
#pragma once

#include "engine/Template.h"
#include "screens/NotificationMenu.h"

namespace halden {

struct SceneContext;

class NotificationMenuTemplate {
  public:
    static engine::Template<NotificationMenu> Make(const SceneContext& context);
};

}  // namespace halden
