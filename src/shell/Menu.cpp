// The screen base: canvas binding, redraw on activation, close with animation.
#include "shell/Menu.h"

#include "engine/Canvas.h"
#include "engine/MissingReferenceError.h"
#include "engine/Weak.h"
#include "shell/MenuLinker.h"
#include "shell/MenuManager.h"

namespace halden {

void Menu::Awake() {
    canvas_ = GetComponent<engine::Canvas>();
    if (!canvas_) {
        throw engine::MissingReferenceError("Menu with no Canvas");
    }
}

void Menu::Start() {
    reDrawView = false;
}

// Runs on each activation, so a recorded screen shown again passes through here too.
// RedrawViewOnEnable makes the next activation run the start step again. The base Start clears the
// flag, so an override that neither calls it nor clears the flag redraws on every later
// activation.
void Menu::OnEnable() {
    if (onOpenAnimation.HasSubscribers()) {
        onOpenAnimation.Invoke();
    }
    if (reDrawView) {
        Start();
    }
}

void Menu::Initialize(MenuManager& manager) {
    menuManager = &manager;
}

// Initialize must have run first; the calls that go through the manager throw before then.
MenuManager& Menu::Manager() const {
    if (!menuManager) {
        throw engine::MissingReferenceError("Menu " + Name() + " has no MenuManager");
    }
    return *menuManager;
}

Menu& Menu::OpenMenu(const MenuLinker& menuLinker) {
    return Manager().OpenMenu(menuLinker);
}

void Menu::DestroyMenuInStack(const MenuLinker& menuLinker, bool destroyImmediately) {
    Manager().DestroyMenuInStack(menuLinker.Menu().Type(), destroyImmediately);
}

bool Menu::IsMenuEnabled(const MenuLinker& menuLinker) const {
    return Manager().IsMenuEnabled(menuLinker.Menu().Type());
}

void Menu::CloseALLMenus() {
    Manager().ResetStack();
}

void Menu::OnBackPressed() {
    Close();
}

void Menu::Close() {
    // The manager is told only once the animation is over, so the screen stays on the stack while
    // it plays.
    StartCoroutine(PlayCloseAnimation([this] { Manager().CloseMenu(*this); }));
}

engine::Routine Menu::PlayCloseAnimation(std::function<void()> onCloseAnimationEnd) {
    if (closeAnimationRunning) {
        co_return;  // a second close while the first animates is dropped
    }
    if (!onCloseAnimation.HasSubscribers()) {
        onCloseAnimationEnd();
        co_return;
    }
    // The screen can be destroyed during the wait. The weak reference is tested before the
    // callback, which would otherwise use a dead screen.
    engine::Weak<Menu> self(this);
    co_await WaitCloseAnimation();
    if (self) {
        onCloseAnimationEnd();
    }
}

engine::Routine Menu::WaitCloseAnimation() {
    engine::Weak<Menu> self(this);
    onCloseAnimation.Invoke();
    closeAnimationRunning = true;
    co_await engine::WaitForSeconds{closeAnimationLength};
    // Members may be touched after the wait only if the screen still exists.
    if (self) {
        closeAnimationRunning = false;
    }
}

}  // namespace halden
