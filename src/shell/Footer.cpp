/*
 * Carries the user from one main screen to another and keeps the tab highlights in step. A press
 * on a tab freezes the footer, records the selection in the shared session and starts the cover's
 * clip; when the clip ends, the map is destroyed and the current screen opens the next. That
 * screen's own footer then reads the old and new selection from the session.
 */
#include "shell/Footer.h"

#include <string>

#include "data/FirebaseControler.h"
#include "data/SessionData.h"
#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Log.h"
#include "engine/MissingReferenceError.h"
#include "engine/Node.h"
#include "shell/FixBackground.h"
#include "shell/Menu.h"
#include "shell/MenuLinker.h"

namespace halden {

using FooterMenu = API::FooterMenu;

void Footer::Start() {
    // The change of screen runs until this screen's layout has settled behind
    // the cover; its HideBackgroundFix makes the tabs usable.
    FreezeFooter();
    CheckOldState();
}

// After a press on BookMenu from WarningMenu, oldFooterMenu is still WarningMenu and footerMenu is
// BookMenu. Both tabs start lit, the first plays its hide clip, and BookMenu becomes the old
// selection for the next change.
void Footer::CheckOldState() {
    SessionData& session = Session();
    for (const Tab& tab : Tabs()) {
        const bool lit = tab.menu == session.oldFooterMenu || tab.menu == session.footerMenu;
        tab.canvas->SetAlpha(lit ? 1.0f : 0.0f);
    }
    if (session.oldFooterMenu != FooterMenu::none) {
        TabOf(session.oldFooterMenu)
            .animation->Play(std::string(NameOf(API::AnimationsName::HideNoEvent)));
    }
    session.oldFooterMenu = session.footerMenu;
}

// Leaves oldFooterMenu alone: the next screen's footer needs it to find the highlight to hide.
void Footer::CheckNewState(FooterMenu newFooterState) {
    TabOf(newFooterState).animation->Play(std::string(NameOf(API::AnimationsName::ShowNoEvent)));
    FirebaseControler::Report("APP_UI", "Footer", "B_" + std::string(NameOf(newFooterState)));
    Session().footerMenu = newFooterState;
}

void Footer::Press_WarningMenu() {
    PressTab(FooterMenu::WarningMenu);
}

void Footer::Press_OccasionMenu() {
    PressTab(FooterMenu::OccasionMenu);
}

void Footer::Press_NotificationMenu() {
    PressTab(FooterMenu::NotificationMenu);
}

void Footer::Press_ContactsMenu() {
    PressTab(FooterMenu::ContactsMenu);
}

void Footer::Press_BookMenu() {
    PressTab(FooterMenu::BookMenu);
}

void Footer::Press_ProfileMenu() {
    PressTab(FooterMenu::ProfileMenu);
}

// The build check comes first, so a tab whose screen cannot open leaves highlight, session and
// analytics as they were.
void Footer::PressTab(FooterMenu menu) {
    if (!IsInThisBuild(*TabOf(menu).linker)) {
        return;
    }
    FreezeFooter();
    CheckNewState(menu);
    GoToNextMenu(*TabOf(menu).linker);
}

// A screen this build does not carry is not opened: behind the cover, the
// failed open would leave the user on an opaque screen with a frozen footer.
bool Footer::IsInThisBuild(const MenuLinker& linker) {
    if (!linker.HasMenu()) {
        engine::Log::Warning(linker.Name() + " is not part of this build");
    }
    return linker.HasMenu();
}

// The header calls this directly, so it checks the build and freezes the tabs itself. The linker
// is kept by address until the clip ends and must live that long.
void Footer::GoToNextMenu(const MenuLinker& _nextMenu) {
    if (!IsInThisBuild(_nextMenu)) {
        return;
    }
    if (!fixBackground) {
        throw engine::MissingReferenceError("Footer at " + GetNode().Path() +
                                            " has no FixBackground");
    }
    FreezeFooter();
    nextMenu = &_nextMenu;
    fixBackground->Show([this] { ChangeMenu(); });
}

void Footer::ChangeMenu() {
    if (!currentMenu || !nextMenu) {
        throw engine::MissingReferenceError("Footer at " + GetNode().Path() +
                                            " has no screen to change to");
    }
    FreezeFooter();
    // Must come before OpenMenu: all footers share mapInstance, and a map on the next screen would
    // publish itself to the same handle.
    DestroyMap();
    currentMenu->OpenMenu(*nextMenu);
}

void Footer::DestroyMap() {
    if (engine::Component* map = mapInstance.Get()) {
        Destroy(map->GetNode());
    }
}

void Footer::FreezeFooter() {
    SetTabsAccepting(FooterMenu::none, false);
}

// With footerMenu at none, as after the header's emergency button, no tab is excepted and all six
// accept input.
void Footer::SetButtons() {
    SetTabsAccepting(Session().footerMenu, true);
}

void Footer::SetTabsAccepting(FooterMenu except, bool accepting) {
    for (const Tab& tab : Tabs()) {
        const bool accepts = accepting && tab.menu != except;
        tab.button->SetInteractable(accepts);
        tab.canvas->SetInteractable(accepts);
    }
}

std::array<Footer::Tab, 6> Footer::Tabs() const {
    const std::array<Tab, 6> tabs{{
        {FooterMenu::WarningMenu, weatherButton, weatherCanvas, weatherAnimation, weatherMenu},
        {FooterMenu::OccasionMenu, occasionButton, occasionCanvas, occasionAnimation, occasionMenu},
        {FooterMenu::NotificationMenu, notificationButton, notificationCanvas,
         notificationAnimation, notificationMenu},
        {FooterMenu::ContactsMenu, contactButton, contactCanvas, contactAnimation, contactsMenu},
        {FooterMenu::BookMenu, bookButton, bookCanvas, bookAnimation, bookMenu},
        {FooterMenu::ProfileMenu, userProfileButton, userProfileCanvas, userProfileAnimation,
         profileMenu},
    }};
    // One unwired tab makes every call throw, even one that needs another tab, so FreezeFooter in
    // Start already reveals it.
    for (const Tab& tab : tabs) {
        if (!tab.button || !tab.canvas || !tab.animation || !tab.linker) {
            throw engine::MissingReferenceError("Footer at " + GetNode().Path() +
                                                " is missing parts of its " +
                                                std::string(NameOf(tab.menu)) + " tab");
        }
    }
    return tabs;
}

// The entries of Tabs must follow the numeric order of FooterMenu, counted from 1: value 3 takes
// index 2. A value of 0 wraps to the largest size_t, and at() throws std::out_of_range.
Footer::Tab Footer::TabOf(FooterMenu menu) const {
    return Tabs().at(static_cast<size_t>(menu) - 1);
}

SessionData& Footer::Session() const {
    if (!sessionData) {
        throw engine::MissingReferenceError("Footer at " + GetNode().Path() +
                                            " has no SessionData");
    }
    return *sessionData;
}

}  // namespace halden
