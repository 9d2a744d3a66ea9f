// The stack of open screens. It creates screens from their templates as its
// children, orders their canvases, hides what a full screen covers, keeps
// closed screens (recorded screens) so the next open of the same class shows
// them again as they were left, and routes the back key to the top screen.
//
// Entries 0..currentShowingMenu are open; the top one is active, and below it
// entries stay active down to the first full screen. Entries above
// currentShowingMenu are recorded screens, inactive.
#pragma once

#include <typeindex>
#include <vector>

#include "engine/Component.h"
#include "engine/Template.h"
#include "shell/Menu.h"

namespace halden {

class MenuLinker;

class MenuManager : public engine::Component {
  public:
    const MenuLinker* startingScreen = nullptr;
    std::vector<Menu*> menuStack;
    int currentShowingMenu = 0;

    Menu& OpenMenu(const MenuLinker& menuLinker);
    void ResetStack();
    void CloseMenu(Menu& menu);
    void DestroyMenuInStack(std::type_index menuClass, bool destroyImmediately);
    bool IsMenuEnabled(std::type_index menuClass) const;
    Menu* GetCurrentShowingMenu() const;

  protected:
    void Start() override;
    void Update() override;

  private:
    bool IsPooledMenu(std::type_index menuClass) const;
    Menu& ShowLastRecordedMenu();
    Menu& InstantiateNewMenu(const engine::Template<Menu>& menu);
    void DestroyAllTopInactiveMenus();
    void CalculateMenusOrder(Menu& instantiatedMenu);
    void SetOrder(Menu& instantiatedMenu);
    void AddToStack(Menu& menu);
    void DisableMenusUnder(const Menu& instantiatedMenu);
    void CloseTopMenu();
    void CheckStackExceptions() const;
    void DisableShowingMenu();
    void ReActiveMenusBelow(int startingIndex);
    void DestroyMenu(int index);
    int Count() const { return static_cast<int>(menuStack.size()); }
};

}  // namespace halden
