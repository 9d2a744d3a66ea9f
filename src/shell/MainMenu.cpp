/*
 * Settles a screen's layout behind the cover by hiding and showing the content area on a timer,
 * then uncovers the screen and gives the tabs back. A redraw in place goes through the same steps
 * after making the cover opaque.
 */
#include "shell/MainMenu.h"

#include "engine/LayoutRebuilder.h"
#include "engine/MissingReferenceError.h"
#include "engine/Node.h"
#include "shell/AppImageAndColors.h"
#include "shell/FixBackground.h"
#include "shell/Footer.h"

namespace halden {

// With repeatTimes 4 and delay d, the area hides at 0 and 2d, shows at d and 3d, and the cover
// goes at 5d. The count must be even for the area to end up shown.
void MainMenu::FixSizes() {
    if (!appImageAndColors) {
        throw engine::MissingReferenceError("MainMenu at " + GetNode().Path() +
                                            " has no AppImageAndColors");
    }
    const double delay = appImageAndColors->delayTime;
    const int repeats = appImageAndColors->repeatTimes;
    for (int i = 0; i < repeats; ++i) {
        if (i % 2 == 0) {
            Invoke("HideMenu", delay * i, [this] { HideMenu(); });
        } else {
            Invoke("ShowMenu", delay * i, [this] { ShowMenu(); });
        }
    }
    Invoke("HideBackgroundFix", delay * (repeats + 1), [this] { HideBackgroundFix(); });
}

// The rebuild comes before the deactivation here and after the activation in ShowMenu, so both
// measure an active area.
void MainMenu::HideMenu() {
    engine::Node& area = AreaMenu();
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(area);
    area.SetActive(false);
}

void MainMenu::ShowMenu() {
    engine::Node& area = AreaMenu();
    area.SetActive(true);
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(area);
}

void MainMenu::HideBackgroundFix() {
    Footer& wired = WiredFooter();
    wired.fixBackground->Hide();
    wired.SetButtons();
}

void MainMenu::FixBackgroundToReload(const std::function<void()>& redraw) {
    // A null action selects the cover's immediate branch, so the redraw is never seen and no
    // screen change follows.
    WiredFooter().fixBackground->Show(nullptr);
    redraw();
    FixSizes();
}

engine::Node& MainMenu::AreaMenu() const {
    if (!areaMenu) {
        throw engine::MissingReferenceError("MainMenu at " + GetNode().Path() + " has no areaMenu");
    }
    return *areaMenu;
}

Footer& MainMenu::WiredFooter() const {
    if (!footer || !footer->fixBackground) {
        throw engine::MissingReferenceError("MainMenu at " + GetNode().Path() +
                                            " has no footer with a cover");
    }
    return *footer;
}

}  // namespace halden
