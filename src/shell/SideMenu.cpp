// The drawer's entries and its log-out.
#include "shell/SideMenu.h"

#include "data/SessionData.h"
#include "engine/MissingReferenceError.h"
#include "engine/Node.h"
#include "shell/MenuLinker.h"
#include "shell/MenuManager.h"
#include "shell/SceneWiring.h"

namespace halden {

void SideMenu::Logout() {
    if (!loginMenu || !menuManager) {
        throw engine::MissingReferenceError("SideMenu at " + GetNode().Path() +
                                            " has no loginMenu");
    }
    // Destruction waits for the end of the frame, so this handler runs on
    // after its own screen has left the stack.
    MenuManager& manager = *menuManager;
    manager.ResetStack();
    manager.OpenMenu(*loginMenu);
}

void SideMenu::Press_Halden() {
    OpenEntry(haldenMenu, "haldenMenu", API::FooterMenu::none);
}

void SideMenu::Press_Profile() {
    OpenEntry(profileMenu, "profileMenu", API::FooterMenu::ProfileMenu);
}

// A main screen opened from here replaces the stack, the drawer with it; its
// footer then highlights the tab the session names.
void SideMenu::OpenEntry(const MenuLinker* entry, std::string_view field, API::FooterMenu tab) {
    const MenuLinker& wanted = SceneWiring::Required(entry, *this, "SideMenu", field);
    const MenuLinker& opened = MenuLinker::CarriedOr(
        wanted, SceneWiring::Required(emergencyMenu, *this, "SideMenu", "emergencyMenu"));
    SceneWiring::Required(sessionData, *this, "SideMenu", "sessionData").footerMenu =
        &opened == &wanted ? tab : API::FooterMenu::none;
    OpenMenu(opened);
}

}  // namespace halden
