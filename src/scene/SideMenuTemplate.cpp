// The node tree of the side menu.
#include "scene/SideMenuTemplate.h"

#include <array>
#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "scene/Linkers.h"
#include "scene/MainScreenFrame.h"
#include "scene/Palette.h"
#include "scene/SceneContext.h"
#include "scene/UiFactory.h"
#include "text/TranslateText.h"

namespace halden {

namespace {

using engine::Node;
using engine::TextAnchor;

// Builds a drawer on the left edge with a veil behind it, and fills the drawer from a table of
// entries. Make wires the menu to the session and to the linkers of the screens it can lead to,
// then calls BuildEntry once per table row. Each entry's button calls the menu method named in its
// row, so a new entry needs only a new row here and a method in the menu.
constexpr float kDrawerWidth = 760;
constexpr float kEntryHeight = 150;

// The method is held as a member pointer because the table is a constant made before there is a
// menu; BuildEntry binds it to the menu being built.
struct Entry {
    const char* name;
    char32_t glyph;
    const char* labelKey;
    void (SideMenu::*press)();
};

// The order here is the order on screen, from the top down, and the size in the type has to follow
// the number of rows.
constexpr std::array<Entry, 3> kEntries = {{
    {"AboutEntry", 0xF2FC, "SIDE_MENU_ABOUT", &SideMenu::Press_Halden},
    {"ProfileEntry", 0xF004, "SIDE_MENU_PROFILE", &SideMenu::Press_Profile},
    {"StartAgainEntry", 0xF343, "SIDE_MENU_START_AGAIN", &SideMenu::Logout},
}};

void BuildEntry(Node& drawer, SideMenu& menu, const Palette& palette, const Entry& entry,
                int index) {
    const engine::Color background =
        palette.Skin(index % 2 == 0 ? ColorSheet::EvenLineTable : ColorSheet::OddLineTable);
    engine::Button& button = UiFactory::ButtonPanel(drawer, entry.name, background);
    // Entries are stacked below the header without gaps: index 2 starts at the header's height + 2
    // * 150 = 300.
    UiFactory::Box(button.GetNode(), 0, MainScreenFrame::kHeaderHeight + index * kEntryHeight,
                   kDrawerWidth, kEntryHeight);
    engine::Text& icon = UiFactory::Icon(button.GetNode(), "Icon", entry.glyph, 72, palette.Main());
    UiFactory::Box(icon.GetNode(), 40, 25, 100, 100);
    engine::Text& label =
        UiFactory::Label(button.GetNode(), "Label", "", 44, palette.Ink(), TextAnchor::MiddleLeft);
    // Starts past the icon, which ends at 40 + 100 = 140, and is 760 - 200 = 560 wide, so it ends
    // at 730 and leaves 30 free on the right.
    UiFactory::Box(label.GetNode(), 170, 0, kDrawerWidth - 200, kEntryHeight);
    label.GetNode().AddComponent<TranslateText>().translationTag = entry.labelKey;
    // The menu is captured by reference and the method pointer by copy, so the handler does not
    // depend on `entry`.
    button.onClick.AddListener([&menu, press = entry.press] { (menu.*press)(); });
}

}  // namespace

engine::Template<SideMenu> SideMenuTemplate::Make(const SceneContext& context) {
    return engine::Template<SideMenu>("SideMenu", [&context](Node& root) -> SideMenu& {
        const Palette palette(context.theme, context.skin);
        UiFactory::OverlayRoot(root, 0.2f);
        SideMenu& menu = root.AddComponent<SideMenu>();
        UiFactory::Overlay(menu, 0.2f);
        const Linkers& linkers = context.linkers;
        menu.loginMenu = &linkers.splashMenu;
        menu.sessionData = &context.sessionData;
        menu.haldenMenu = &linkers.haldenMenu;
        menu.profileMenu = &linkers.profileMenu;
        menu.emergencyMenu = &linkers.emergencyMenu;

        // Built before the drawer and as large as the root: a touch beside the drawer lands here
        // and closes the menu, while the drawer's own image takes the touches on it.
        engine::Image& veil = UiFactory::Panel(root, "Background", palette.Dim());
        UiFactory::Fill(veil.GetNode());
        veil.GetNode().AddComponent<engine::Button>().onClick.AddListener(
            [&menu] { menu.Close(); });

        engine::Image& drawer = UiFactory::Panel(root, "Drawer", engine::Color::White());
        engine::RectTransform& band = drawer.GetNode().Rect();
        // Anchored along the whole left edge: a height of 0 here means no difference from the
        // parent's height, while the width is the full 760.
        band.anchorMin = {0, 0};
        band.anchorMax = {0, 1};
        band.pivot = {0, 0.5f};
        band.sizeDelta = {kDrawerWidth, 0};
        band.anchoredPosition = {0, 0};
        engine::Image& top = UiFactory::Panel(drawer.GetNode(), "Top", palette.Main());
        UiFactory::TopBand(top.GetNode(), 0, MainScreenFrame::kHeaderHeight);
        engine::Text& title = UiFactory::Label(top.GetNode(), "Title", "Halden", 64,
                                               engine::Color::White(), TextAnchor::MiddleLeft);
        title.SetStyle(engine::FontStyle::Bold);
        UiFactory::Fill(title.GetNode(), 40, 0, 40, 0);
        for (size_t i = 0; i < kEntries.size(); ++i) {
            BuildEntry(drawer.GetNode(), menu, palette, kEntries[i], static_cast<int>(i));
        }
        return menu;
    });
}

}  // namespace halden
