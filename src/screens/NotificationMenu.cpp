// The notifications screen's list.
#include "screens/NotificationMenu.h"

#include <algorithm>

#include "data/AppSavedData.h"
#include "engine/MissingReferenceError.h"
#include "engine/Node.h"
#include "screens/NotificationPrefab.h"
#include "screens/VellNativeShare.h"
#include "shell/Header.h"
#include "shell/SceneWiring.h"
#include "widgets/ListView.h"

namespace halden {

void NotificationMenu::Start() {
    Menu::Start();
    Header& bar = Wired(header, "header");
    // Both callbacks are registered before the first drawing, and both lead to the same covered
    // redraw.
    bar.Set_ReloadFunction([this] { FixBackgroundToReload(); });
    bar.Set_ReloadLanguage([this] { FixBackgroundToReload(); });
    StartMenu();
}

void NotificationMenu::StartMenu() {
    DrawMenu();
    // Sizes are fixed after the rows are drawn, so the layout works on the new content.
    FixSizes();
}

void NotificationMenu::FixBackgroundToReload() {
    // The base class name is needed: the method without parameters declared in this class hides
    // the inherited one that takes a callback.
    MainMenu::FixBackgroundToReload([this] { DrawMenu(); });
}

void NotificationMenu::DrawMenu() {
    // The old rows and the pointers to them go first, so notificationPrefab_List never mixes two
    // drawings.
    ClearList();
    const std::vector<API::Notifications>& stored =
        Wired(appSavedData, "appSavedData").notifications;
    // Ages are measured once, when the list is drawn, for every item alike.
    const DateTime now = clock();
    Wired(notificationScroolContent, "notificationScroolContent")
        .Show<NotificationPrefab>(
            Wired(notificationPrefab ? &*notificationPrefab : nullptr, "notificationPrefab"),
            stored.size(),
            [this, &stored, now](NotificationPrefab& item, size_t i) {
                // The list builds rows as they come into view, so this can run after DrawMenu has
                // returned. That is why stored must refer to the saved data's own vector and not
                // to a local copy, while now is captured by value. If the vector has become
                // shorter since, at() throws instead of reading past the end.
                item.Init(stored.at(i).id, static_cast<int>(i), now,
                          [this](NotificationPrefab& built) { Add_NotificationToList(built); });
            },
            [this](NotificationPrefab& item) { std::erase(notificationPrefab_List, &item); });
    // Rows exist only in view, so the panel follows the records shown.
    Wired(noNotification, "noNotification")
        .SetActive(notificationScroolContent->ShownItems().empty());
}

// The vector only points to rows and does not own them, so it is emptied together with the list.
void NotificationMenu::ClearList() {
    Wired(notificationScroolContent, "notificationScroolContent").Clear();
    notificationPrefab_List.clear();
}

// Called by each item at the end of its Init; the matching removal is the last callback given to
// Show.
void NotificationMenu::Add_NotificationToList(NotificationPrefab& item) {
    notificationPrefab_List.push_back(&item);
}

void NotificationMenu::Press_Share() {
    VellNativeShare* share = VellNativeShare::Instance.Get();
    // Without a share service the press fails with an error that names this screen, instead of
    // calling through a null pointer.
    if (!share) {
        throw engine::MissingReferenceError("NotificationMenu " + Name() +
                                            " finds no share service");
    }
    share->Share_ScreenShoot();
}

template <class T>
T& NotificationMenu::Wired(T* field, std::string_view name) const {
    return SceneWiring::Required(field, *this, "NotificationMenu", name);
}

}  // namespace halden
