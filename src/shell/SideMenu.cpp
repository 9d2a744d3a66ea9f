#include "shell/SideMenu.h"

#include "engine/MissingReferenceError.h"
#include "engine/Node.h"
#include "shell/MenuManager.h"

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

}  // namespace halden
