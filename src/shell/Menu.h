// Base of every screen: a full-screen or overlay object with its own canvas,
// opened, re-shown and closed by the MenuManager. Screens override the start
// step and OnBackPressed; closing plays the close animation first when one
// is subscribed.
#pragma once

#include <functional>
#include <typeindex>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/InvalidOperationError.h"
#include "engine/Routine.h"

namespace halden::engine {
class Canvas;
}

namespace halden {

class MenuLinker;
class MenuManager;

class Menu : public engine::Component {
  public:
    // Fields, in the order of the screen's data.
    engine::Canvas* Canvas() const { return canvas_; }
    void SetCanvas(engine::Canvas* canvas) { canvas_ = canvas; }
    bool resetMenuStackOnStart = false;
    bool disableMenusUnder = true;
    engine::Event onOpenAnimation;
    float closeAnimationLength = 0.5f;
    bool closeAnimationRunning = false;
    engine::Event onCloseAnimation;
    bool reDrawView = false;
    MenuManager* menuManager = nullptr;

    bool ResetMenuStackOnStart() const { return resetMenuStackOnStart; }
    bool DisableMenusUnder() const { return disableMenusUnder; }

    // What screens call.
    void Initialize(MenuManager& manager);
    Menu& OpenMenu(const MenuLinker& menuLinker);
    template <class T>
    T& OpenMenuOfType(const MenuLinker& menuLinker);
    void DestroyMenuInStack(const MenuLinker& menuLinker, bool destroyImmediately);
    bool IsMenuEnabled(const MenuLinker& menuLinker) const;
    void CloseALLMenus();
    virtual void OnBackPressed();
    virtual void Close();
    engine::Routine PlayCloseAnimation(std::function<void()> onCloseAnimationEnd);
    engine::Routine WaitCloseAnimation();
    void RedrawViewOnEnable() { reDrawView = true; }

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;

  private:
    MenuManager& Manager() const;

    engine::Canvas* canvas_ = nullptr;
};

template <class T>
T& Menu::OpenMenuOfType(const MenuLinker& menuLinker) {
    Menu& opened = OpenMenu(menuLinker);
    T* typed = dynamic_cast<T*>(&opened);
    if (!typed) {
        throw engine::InvalidOperationError("Opened " + opened.Name() +
                                            " is not of the asked type");
    }
    return *typed;
}

}  // namespace halden
