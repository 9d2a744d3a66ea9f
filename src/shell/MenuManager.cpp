// The screen stack's operations and the back key.
#include "shell/MenuManager.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/Input.h"
#include "engine/InvalidOperationError.h"
#include "engine/MissingReferenceError.h"
#include "engine/Scene.h"
#include "engine/Weak.h"
#include "shell/MenuLinker.h"

namespace halden {

namespace {

// Menu is polymorphic, so typeid on the reference gives the class of the actual screen, not Menu
// itself.
std::type_index ClassOf(const Menu& menu) {
    return typeid(menu);
}

}  // namespace

void MenuManager::Start() {
    GetScene().SetTargetFrameRate(60);
    if (!startingScreen) {
        throw engine::MissingReferenceError("No Starting Screen");
    }
    OpenMenu(*startingScreen);
}

// Only the top screen hears the key, and its OnBackPressed decides what happens. With no showing
// screen the key is ignored.
void MenuManager::Update() {
    if (!GetScene().GetInput().GetKeyDown(engine::Key::Escape)) {
        return;
    }
    if (Menu* top = GetCurrentShowingMenu()) {
        top->OnBackPressed();
    }
}

Menu& MenuManager::OpenMenu(const MenuLinker& menuLinker) {
    const engine::Template<Menu>& menu = menuLinker.Menu();
    // Only the recorded screen directly above the showing one is reused; one of the asked class
    // further up does not count.
    if (IsPooledMenu(menu.Type())) {
        return ShowLastRecordedMenu();
    }
    return InstantiateNewMenu(menu);
}

bool MenuManager::IsPooledMenu(std::type_index menuClass) const {
    // True when nothing is recorded. With three entries and currentShowingMenu 1, 1 >= 2 fails and
    // entry 2 is compared; with an empty stack the right side is -1, so the index is never used.
    if (currentShowingMenu >= Count() - 1) {
        return false;
    }
    return ClassOf(*menuStack[static_cast<size_t>(currentShowingMenu + 1)]) == menuClass;
}

Menu& MenuManager::ShowLastRecordedMenu() {
    ++currentShowingMenu;
    Menu& entry = *menuStack[static_cast<size_t>(currentShowingMenu)];
    entry.GetNode().SetActive(true);
    DisableMenusUnder(entry);
    return entry;
}

// The order of steps matters. Recorded screens go before the canvas order is taken, so the last
// entry is then the top open screen. Hiding comes last because it counts down from the
// currentShowingMenu that AddToStack sets.
Menu& MenuManager::InstantiateNewMenu(const engine::Template<Menu>& menu) {
    Menu& instantiated = menu.Instantiate(GetNode());
    instantiated.Initialize(*this);
    DestroyAllTopInactiveMenus();
    CalculateMenusOrder(instantiated);
    AddToStack(instantiated);
    DisableMenusUnder(instantiated);
    return instantiated;
}

void MenuManager::DestroyAllTopInactiveMenus() {
    // Runs from the top down so that erasing never shifts an entry still to be visited. With three
    // entries and currentShowingMenu 0, it removes 2, then 1, and keeps 0.
    for (int i = Count() - 1; i > currentShowingMenu && i >= 0; --i) {
        Destroy(menuStack[static_cast<size_t>(i)]->GetNode());
        menuStack.erase(menuStack.begin() + i);
    }
}

void MenuManager::CalculateMenusOrder(Menu& instantiatedMenu) {
    // The new screen is not on the stack yet, so a reset here destroys only the others. The stack
    // is then empty and the canvas keeps the sorting order it came with.
    if (instantiatedMenu.ResetMenuStackOnStart()) {
        ResetStack();
    }
    if (!menuStack.empty()) {
        SetOrder(instantiatedMenu);
    }
}

void MenuManager::SetOrder(Menu& instantiatedMenu) {
    const engine::Canvas* last = menuStack.back()->Canvas();
    if (instantiatedMenu.Canvas() && last) {
        instantiatedMenu.Canvas()->SetSortingOrder(last->SortingOrder() + 1);
    }
}

void MenuManager::AddToStack(Menu& menu) {
    menuStack.push_back(&menu);
    currentShowingMenu = Count() - 1;
}

void MenuManager::DisableMenusUnder(const Menu& instantiatedMenu) {
    if (!instantiatedMenu.DisableMenusUnder()) {
        return;
    }
    // Starts just under the showing screen. With a full screen at 0, an overlay at 1 and a new
    // full screen at 2, it hides 1, then 0, and stops there.
    for (int i = currentShowingMenu - 1; i >= 0 && i < Count(); --i) {
        Menu& entry = *menuStack[static_cast<size_t>(i)];
        entry.GetNode().SetActive(false);
        if (entry.DisableMenusUnder()) {
            break;  // everything under a full screen is already inactive
        }
    }
}

// The counterpart of DisableMenusUnder: shows entries downward up to and including the first full
// screen. A start of -1 does nothing, and one past the end is cut to the last entry.
void MenuManager::ReActiveMenusBelow(int startingIndex) {
    for (int i = std::min(startingIndex, Count() - 1); i >= 0; --i) {
        Menu& entry = *menuStack[static_cast<size_t>(i)];
        entry.GetNode().SetActive(true);
        if (entry.DisableMenusUnder()) {
            break;
        }
    }
}

void MenuManager::ResetStack() {
    for (Menu* entry : menuStack) {
        Destroy(entry->GetNode());
    }
    // currentShowingMenu keeps its old value until the next AddToStack. Code that reads it in
    // between must check it against Count(), as GetCurrentShowingMenu does.
    menuStack.clear();
}

void MenuManager::CloseMenu(Menu& menu) {
    // A close animation can end after a reset took its screen off the stack:
    // that screen is already gone, and another of its class must stay.
    if (std::find(menuStack.begin(), menuStack.end(), &menu) == menuStack.end()) {
        return;
    }
    // The showing screen is only hidden and stays recorded for reuse; a screen elsewhere in the
    // stack is destroyed.
    if (currentShowingMenu >= 0 && currentShowingMenu < Count() &&
        menuStack[static_cast<size_t>(currentShowingMenu)] == &menu) {
        CloseTopMenu();
    } else {
        DestroyMenuInStack(ClassOf(menu), false);
    }
}

void MenuManager::CloseTopMenu() {
    CheckStackExceptions();
    // Lowers currentShowingMenu, so the next line starts from the new top screen.
    DisableShowingMenu();
    ReActiveMenusBelow(currentShowingMenu);
}

void MenuManager::CheckStackExceptions() const {
    if (Count() == 1) {
        throw engine::InvalidOperationError(
            "Can't close any Menu, because it's the only one left! Use 'ResetStack' as an "
            "alternative.");
    }
    if (menuStack.empty()) {
        throw engine::InvalidOperationError("Menu Stack is empty");
    }
    // Reached when two or more entries exist but only the first is open, such as
    // currentShowingMenu 0 with one recorded screen above it.
    if (currentShowingMenu <= 0) {
        throw engine::InvalidOperationError(
            "Can't close Menu, because it's the first in the stack! Use 'ResetStack' as an "
            "alternative.");
    }
}

void MenuManager::DisableShowingMenu() {
    menuStack[static_cast<size_t>(currentShowingMenu)]->GetNode().SetActive(false);
    // The entry stays in the stack directly above the new top, which is where IsPooledMenu looks
    // for it.
    --currentShowingMenu;
}

// Removes at most one entry, the topmost of the class; when none matches, nothing happens. The
// stack checks come first, so a lone screen is refused whatever its class.
void MenuManager::DestroyMenuInStack(std::type_index menuClass, bool destroyImmediately) {
    CheckStackExceptions();
    for (int i = Count() - 1; i >= 0; --i) {
        Menu& entry = *menuStack[static_cast<size_t>(i)];
        if (ClassOf(entry) != menuClass) {
            continue;
        }
        if (destroyImmediately) {
            DestroyMenu(i);
            return;
        }
        // The stack may change while the animation plays: the entry is found
        // again by identity when it ends, so another screen is never removed.
        engine::Weak<Menu> target(&entry);
        StartCoroutine(entry.PlayCloseAnimation([this, target] {
            const auto it = std::find(menuStack.begin(), menuStack.end(), target.Get());
            if (target && it != menuStack.end()) {
                DestroyMenu(static_cast<int>(it - menuStack.begin()));
            }
        }));
        return;
    }
}

// With entries 0 to 2 open and 2 destroyed, currentShowingMenu becomes 1 and reactivation starts
// at entry 1.
void MenuManager::DestroyMenu(int index) {
    Destroy(menuStack[static_cast<size_t>(index)]->GetNode());
    menuStack.erase(menuStack.begin() + index);
    --currentShowingMenu;
    ReActiveMenusBelow(index - 1);
}

bool MenuManager::IsMenuEnabled(std::type_index menuClass) const {
    for (int i = Count() - 1; i >= 0; --i) {
        const Menu& entry = *menuStack[static_cast<size_t>(i)];
        // An open screen hidden under a full screen is inactive, so it does not count as enabled.
        if (ClassOf(entry) == menuClass && entry.GetNode().ActiveSelf()) {
            return true;
        }
    }
    return false;
}

Menu* MenuManager::GetCurrentShowingMenu() const {
    if (currentShowingMenu < 0 || currentShowingMenu >= Count()) {
        return nullptr;
    }
    return menuStack[static_cast<size_t>(currentShowingMenu)];
}

}  // namespace halden
