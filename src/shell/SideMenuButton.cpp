/*
 * Opens the drawer through the menu the button sits on, after checking both scene references and
 * that the drawer is not already enabled.
 */
#include "shell/SideMenuButton.h"

#include "engine/MissingReferenceError.h"
#include "engine/Node.h"
#include "shell/Menu.h"

namespace halden {

void SideMenuButton::OpenSideMenu() {
    if (!fromMenu || !sideMenu) {
        throw engine::MissingReferenceError("SideMenuButton at " + GetNode().Path() +
                                            " has no side menu");
    }
    if (fromMenu->IsMenuEnabled(*sideMenu)) {
        return;
    }
    fromMenu->OpenMenu(*sideMenu);
}

}  // namespace halden
