// The button that opens the side menu over the screen it sits on, unless the
// side menu already shows.
#pragma once

#include "engine/Component.h"

namespace halden {

class Menu;
class MenuLinker;

class SideMenuButton : public engine::Component {
  public:
    Menu* fromMenu = nullptr;
    const MenuLinker* sideMenu = nullptr;

    void OpenSideMenu();
};

}  // namespace halden
