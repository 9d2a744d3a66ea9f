// The contacts screen: three areas in one place, each fading in and out with
// its own clips — the list of kinds, a kind's contacts under the kind's icon
// and title, and one contact's detail with its rows and the route button.
#pragma once

#include "engine/Template.h"
#include "screens/ContactsMenu.h"

namespace halden {

struct SceneContext;

class ContactsMenuTemplate {
  public:
    static engine::Template<ContactsMenu> Make(const SceneContext& context);
};

}  // namespace halden
