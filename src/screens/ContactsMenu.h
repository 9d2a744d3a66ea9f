// The contacts screen leads in three steps to a useful contact: the list of
// contact kinds (area 1), the contacts of the chosen kind nearest first
// (area 2), and the detail of one contact (area 3), each area a panel shown
// and hidden by its own clips in one place. A kind with one contact goes
// straight to its detail; the pharmacies kind opens the pharmacies-on-duty
// page instead of a list.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/API.h"
#include "engine/Template.h"
#include "shell/MainMenu.h"

namespace halden::engine {
class Animation;
class Image;
class Node;
class Text;
}  // namespace halden::engine

namespace halden {

class AppSavedData;
class Area3Content;
class FirstContactPrefab;
class ListView;
class SecoundContactPrefab;

class ContactsMenu : public MainMenu {
  public:
    // Scene data (the theme, content area, header and footer are MainMenu's).
    AppSavedData* appSavedData = nullptr;
    engine::Node* backbotton = nullptr;  // active exactly outside the kinds list
    engine::Animation* area1 = nullptr;
    engine::Animation* area2 = nullptr;
    engine::Animation* area3 = nullptr;
    ListView* contentArea1 = nullptr;
    ListView* contentArea2 = nullptr;
    engine::Text* area2Title = nullptr;
    engine::Image* area2Icon = nullptr;
    std::optional<engine::Template<FirstContactPrefab>> firstContactPrefab;
    std::optional<engine::Template<SecoundContactPrefab>> secoundContactPrefab;
    Area3Content* area3Content = nullptr;

    // State.
    API::StateContactMenu stateMenuNew = API::StateContactMenu::none;
    API::StateContactMenu stateMenuOld = API::StateContactMenu::none;
    std::vector<API::Contacts> contacts;  // of the selected kind, nearest first
    // The rows built now; a list builds only the rows in view.
    std::vector<FirstContactPrefab*> firstContactPrefabs;
    std::vector<SecoundContactPrefab*> secoundContactPrefabs;
    API::ContactType selectedContactType = API::ContactType::Bombeiros;
    int contactIndexSelected = 0;

    void OnBackPressed() override { OnBackPress(); }
    void OnBackPress();
    void SetTranslation();
    void FixBackgroundToReload();

    // Selections, reached through the rows.
    void Press_FirstContact(API::ContactType contactType);
    void Press_SecoundContact(int index);

    // Draws and shows the area of stateMenuNew; `index` is the contact to
    // detail in area 3.
    void CheckStateMenu(int index);
    void PopulateMenuArea1();
    void PopulateMenuArea2();
    void PopulateMenuArea3(int index);
    void ClearArea1();
    void ClearArea2();
    void TranslateHeaders();
    void PlayAnimations();
    void Add_ToFirstList(FirstContactPrefab& item);
    void Add_ToSecoundList(SecoundContactPrefab& item);

    // Public resets to the kinds list.
    void StartMenu();
    void DrawMenu();

    // The title of a kind (its name, or a contact's kind text) in the
    // current language, sized as information text.
    static std::string KindTitle(std::string_view kind, const AppImageAndColors& theme,
                                 const AppSavedData& savedData);

  protected:
    void Start() override;

  private:
    engine::Animation* AreaOf(API::StateContactMenu state) const;
    // The stored contacts of the kind, nearest first.
    std::vector<API::Contacts> ContactsOf(API::ContactType contactType);
    template <class T>
    T& Wired(T* field, std::string_view name) const;
    AppSavedData& SavedData() const;
};

}  // namespace halden
