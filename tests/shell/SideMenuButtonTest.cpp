// The button that opens the side menu over its screen, once.
#include <gtest/gtest.h>

#include <string>

#include "engine/Canvas.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "shell/MenuLinker.h"
#include "shell/MenuManager.h"
#include "shell/SideMenu.h"
#include "shell/SideMenuButton.h"

namespace halden {
namespace {

class Home : public Menu {};

template <class T>
engine::Template<Menu> Screen(const std::string& name) {
    return engine::Template<T>(name, [](engine::Node& root) -> T& {
        root.AddComponent<engine::Canvas>();
        return root.AddComponent<T>();
    });
}

TEST(SideMenuButton, OpensTheSideMenuOverItsScreenOnlyWhenItIsNotShowing) {
    engine::Scene scene;
    MenuLinker home("Home", Screen<Home>("Home"));
    MenuLinker side("SideMenu", Screen<SideMenu>("SideMenu"));
    auto& manager = scene.Root().CreateChild("MenuManager").AddComponent<MenuManager>();
    manager.startingScreen = &home;
    scene.RunFrames(1);
    Menu& screen = *manager.menuStack.at(0);
    auto& button = screen.GetNode().CreateChild("SideMenuButton").AddComponent<SideMenuButton>();
    button.fromMenu = &screen;
    button.sideMenu = &side;

    button.OpenSideMenu();
    ASSERT_EQ(manager.menuStack.size(), 2u);
    EXPECT_NE(dynamic_cast<SideMenu*>(manager.GetCurrentShowingMenu()), nullptr);

    button.OpenSideMenu();
    EXPECT_EQ(manager.menuStack.size(), 2u) << "pressed while the side menu shows: nothing";

    manager.GetCurrentShowingMenu()->Close();
    button.OpenSideMenu();
    EXPECT_EQ(manager.menuStack.size(), 2u) << "the closed drawer is shown again, not created";
    EXPECT_TRUE(manager.IsMenuEnabled(typeid(SideMenu)));
}

}  // namespace
}  // namespace halden
