// The button that opens the side menu over its screen, once.
#include <gtest/gtest.h>

#include <string>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "shell/MenuLinker.h"
#include "shell/MenuManager.h"
#include "shell/SideMenu.h"
#include "shell/SideMenuButton.h"
#include "support/ScreenTemplate.h"

namespace halden {
namespace {

class Home : public Menu {};

// Presses the button in three states: drawer not opened yet, drawer showing, and drawer closed but
// still recorded.
TEST(SideMenuButton, OpensTheSideMenuOverItsScreenOnlyWhenItIsNotShowing) {
    engine::Scene scene;
    MenuLinker home("Home", test::ScreenTemplate<Home>("Home"));
    MenuLinker side("SideMenu", test::ScreenTemplate<SideMenu>("SideMenu"));
    auto& manager = scene.Root().CreateChild("MenuManager").AddComponent<MenuManager>();
    manager.startingScreen = &home;
    scene.RunFrames(1);
    // The starting screen exists only after the first frame; at(0) throws if the stack is still
    // empty.
    Menu& screen = *manager.menuStack.at(0);
    auto& button = screen.GetNode().CreateChild("SideMenuButton").AddComponent<SideMenuButton>();
    // The button needs both links: the screen it opens from and the linker that says what to open.
    button.fromMenu = &screen;
    button.sideMenu = &side;

    button.OpenSideMenu();
    ASSERT_EQ(manager.menuStack.size(), 2u);
    EXPECT_NE(dynamic_cast<SideMenu*>(manager.GetCurrentShowingMenu()), nullptr);

    button.OpenSideMenu();
    EXPECT_EQ(manager.menuStack.size(), 2u) << "pressed while the side menu shows: nothing";

    // Closing hides the drawer but keeps its entry, so the stack stays at two when the button
    // shows it again.
    manager.GetCurrentShowingMenu()->Close();
    button.OpenSideMenu();
    EXPECT_EQ(manager.menuStack.size(), 2u) << "the closed drawer is shown again, not created";
    // The size alone would also be 2 for a drawer that stayed hidden; this shows it is enabled
    // again.
    EXPECT_TRUE(manager.IsMenuEnabled(typeid(SideMenu)));
}

}  // namespace
}  // namespace halden
