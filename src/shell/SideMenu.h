// The drawer screen opened over the current screen by a SideMenuButton: it
// leads to the about screen and the profile, and its log-out (the app has no
// log-in of its own: "start again") clears the stack and opens the log-in
// screen, which the scene makes the start-up screen.
#pragma once

#include <string_view>

#include "data/API.h"
#include "shell/Menu.h"

namespace halden {

class MenuLinker;
class SessionData;

class SideMenu : public Menu {
  public:
    const MenuLinker* loginMenu = nullptr;
    // The entries' screens; a screen this build lacks gives the emergency one.
    SessionData* sessionData = nullptr;
    const MenuLinker* haldenMenu = nullptr;
    const MenuLinker* profileMenu = nullptr;
    const MenuLinker* emergencyMenu = nullptr;

    void Logout();
    void Press_Halden();
    void Press_Profile();

  private:
    void OpenEntry(const MenuLinker* entry, std::string_view field, API::FooterMenu tab);
};

}  // namespace halden
