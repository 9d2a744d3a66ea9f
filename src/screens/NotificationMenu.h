// The notifications screen: one item per notification the service published,
// in stored order, with its title, text and age; a panel that says there is
// none; a button that shares a screenshot. The list is read-only, and the
// ages are those of the moment it was drawn.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Template.h"
#include "shell/MainMenu.h"
#include "text/DateTime.h"

namespace halden::engine {
class Node;
}

namespace halden {

class AppSavedData;
class ListView;
class NotificationPrefab;

class NotificationMenu : public MainMenu {
  public:
    // Scene data (the theme, content area, header and footer are MainMenu's).
    AppSavedData* appSavedData = nullptr;
    ListView* notificationScroolContent = nullptr;
    engine::Node* noNotification = nullptr;
    std::optional<engine::Template<NotificationPrefab>> notificationPrefab;
    // The phone's local date and time.
    std::function<DateTime()> clock = &DateTime::Now;

    // The items built now; a list builds only the items in view.
    std::vector<NotificationPrefab*> notificationPrefab_List;

    void DrawMenu();
    void ClearList();
    void Add_NotificationToList(NotificationPrefab& item);
    void Press_Share();
    // After a reload or a change of language: the list drawn again behind
    // the footer's cover.
    void FixBackgroundToReload();
    void StartMenu();

    void OnBackPressed() override {}

  protected:
    void Start() override;

  private:
    template <class T>
    T& Wired(T* field, std::string_view name) const;
};

}  // namespace halden
