// Base of every main screen: the theme, the content area, the header and the
// footer it carries, and the layout-settling steps that run behind the
// footer's cover before the screen is shown. A screen's start step registers
// its header callbacks, draws its content and then calls FixSizes.
#pragma once

#include <functional>

#include "shell/Menu.h"

namespace halden::engine {
class Node;
}

namespace halden {

class AppImageAndColors;
class Footer;
class Header;

class MainMenu : public Menu {
  public:
    AppImageAndColors* appImageAndColors = nullptr;
    engine::Node* areaMenu = nullptr;
    Header* header = nullptr;
    Footer* footer = nullptr;

    // Layout settling: the content area is hidden and shown again on the
    // theme's rhythm so every rectangle is resolved, then the cover fades out.
    void FixSizes();
    void HideMenu();
    void ShowMenu();
    virtual void HideBackgroundFix();

    // For screens that redraw in place (a reload, a change of language): the
    // cover is made opaque at once, the content redrawn, the layout settled.
    void FixBackgroundToReload(const std::function<void()>& redraw);

  private:
    engine::Node& AreaMenu() const;
    Footer& WiredFooter() const;
};

}  // namespace halden
