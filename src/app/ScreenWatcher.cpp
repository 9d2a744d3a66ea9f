/*
 * Compares the menu stack with the copy kept from the last call and sends an event for each
 * difference. Check takes a snapshot through CurrentStack, reports entries that went, then changed
 * open flags, and stores the snapshot last. FindEntry matches entries by menu address.
 */
#include "app/ScreenWatcher.h"

#include "app/TypeName.h"
#include "engine/Scene.h"

namespace halden {

void ScreenWatcher::Check() {
    const std::vector<Entry> current = CurrentStack();
    for (const Entry& before : seen_) {
        if (!FindEntry(current, before.menu.Get())) {
            events_.Screen("destroy", before.className);
        }
    }
    for (const Entry& now : current) {
        const Entry* before = FindEntry(seen_, now.menu.Get());
        // A new entry counts as closed before, so one that arrives already recorded sends nothing.
        const bool wasOpen = before && before->open;
        if (now.open != wasOpen) {
            events_.Screen(now.open ? "open" : "close", now.className);
        }
    }
    seen_ = current;
}

std::vector<ScreenWatcher::Entry> ScreenWatcher::CurrentStack() {
    if (!manager_) {
        manager_ = scene_.Root().GetComponentInChildren<MenuManager>(true);
    }
    std::vector<Entry> entries;
    if (!manager_) {
        return entries;
    }
    const std::vector<Menu*>& stack = manager_->menuStack;
    // With currentShowingMenu at 1, entries 0 and 1 are open and 2 is recorded.
    for (size_t i = 0; i < stack.size(); ++i) {
        if (!stack[i]->GetNode().IsDestroyPending()) {
            entries.push_back({stack[i], TypeName::Of(*stack[i]),
                               static_cast<int>(i) <= manager_->currentShowingMenu});
        }
    }
    return entries;
}

const ScreenWatcher::Entry* ScreenWatcher::FindEntry(const std::vector<Entry>& entries,
                                                     const Menu* menu) {
    // Null matches nothing.
    if (!menu) {
        return nullptr;
    }
    for (const Entry& entry : entries) {
        if (entry.menu.Get() == menu) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace halden
