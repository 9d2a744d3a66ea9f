// The tab bar every main screen carries: six tabs that move between the main
// screens through the full-screen cover, a highlight per tab, and the tab
// selection kept in the session so it survives the change of screen (each
// screen has its own footer).
#pragma once

#include <array>

#include "data/API.h"
#include "engine/Component.h"
#include "engine/Weak.h"

namespace halden::engine {
class Animation;
class Button;
class CanvasGroup;
}  // namespace halden::engine

namespace halden {

class FixBackground;
class Menu;
class MenuLinker;
class SessionData;

class Footer : public engine::Component {
  public:
    SessionData* sessionData = nullptr;
    engine::Button* weatherButton = nullptr;
    engine::CanvasGroup* weatherCanvas = nullptr;
    engine::Animation* weatherAnimation = nullptr;
    engine::Button* occasionButton = nullptr;
    engine::CanvasGroup* occasionCanvas = nullptr;
    engine::Animation* occasionAnimation = nullptr;
    engine::Button* notificationButton = nullptr;
    engine::CanvasGroup* notificationCanvas = nullptr;
    engine::Animation* notificationAnimation = nullptr;
    engine::Button* contactButton = nullptr;
    engine::CanvasGroup* contactCanvas = nullptr;
    engine::Animation* contactAnimation = nullptr;
    engine::Button* bookButton = nullptr;
    engine::CanvasGroup* bookCanvas = nullptr;
    engine::Animation* bookAnimation = nullptr;
    engine::Button* userProfileButton = nullptr;
    engine::CanvasGroup* userProfileCanvas = nullptr;
    engine::Animation* userProfileAnimation = nullptr;
    const MenuLinker* weatherMenu = nullptr;
    const MenuLinker* occasionMenu = nullptr;
    const MenuLinker* notificationMenu = nullptr;
    const MenuLinker* contactsMenu = nullptr;
    const MenuLinker* bookMenu = nullptr;
    const MenuLinker* profileMenu = nullptr;
    Menu* currentMenu = nullptr;
    const MenuLinker* nextMenu = nullptr;
    FixBackground* fixBackground = nullptr;

    // The live map object. The map publishes itself here when it comes to
    // life, so that leaving its screen by any tab destroys it before the next
    // screen opens; the handle empties itself once the map is gone.
    static inline engine::Weak<engine::Component> mapInstance;

    // Highlights as the previous screen left them (run when the screen starts).
    void CheckOldState();
    void CheckNewState(API::FooterMenu newFooterState);

    // Tab buttons.
    void Press_WarningMenu();
    void Press_OccasionMenu();
    void Press_NotificationMenu();
    void Press_ContactsMenu();
    void Press_BookMenu();
    void Press_ProfileMenu();

    // The change of screen: the cover fades in, then the next screen opens.
    void GoToNextMenu(const MenuLinker& _nextMenu);
    void ChangeMenu();
    void DestroyMap();

    // No tab accepts input while a change runs; afterwards all but the
    // current one do.
    void FreezeFooter();
    void SetButtons();

  protected:
    void Start() override;

  private:
    static bool IsInThisBuild(const MenuLinker& linker);

    struct Tab {
        API::FooterMenu menu;
        engine::Button* button;
        engine::CanvasGroup* canvas;
        engine::Animation* animation;
        const MenuLinker* linker;
    };
    std::array<Tab, 6> Tabs() const;
    Tab TabOf(API::FooterMenu menu) const;
    void PressTab(API::FooterMenu menu);
    void SetTabsAccepting(API::FooterMenu except, bool accepting);
    SessionData& Session() const;
};

}  // namespace halden
