// The drawer screen opened over the current screen by a SideMenuButton; its
// log-out clears the stack and opens the log-in screen.
#pragma once

#include "shell/Menu.h"

namespace halden {

class MenuLinker;

class SideMenu : public Menu {
  public:
    const MenuLinker* loginMenu = nullptr;

    void Logout();
};

}  // namespace halden
