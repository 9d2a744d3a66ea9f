// The drawer screen: its log-out clears the stack from its own handler and
// opens the log-in screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Weak.h"
#include "shell/MenuLinker.h"
#include "shell/MenuManager.h"
#include "shell/SideMenu.h"
#include "support/ScreenTemplate.h"

namespace halden {
namespace {

class Home : public Menu {};
class Login : public Menu {};

// Logout empties the stack, the drawer included, while the drawer's own method is still running.
// The object must therefore live until that call returns, and its destruction waits for the end of
// the frame.
TEST(SideMenu, LogoutLeavesOnlyTheLoginScreen) {
    engine::Scene scene;
    MenuLinker home("Home", test::ScreenTemplate<Home>("Home"));
    MenuLinker login("Login", test::ScreenTemplate<Login>("Login"));
    // The set-up lambda runs when the drawer is built and gives it the screen to open after
    // logging out.
    MenuLinker side("SideMenu", test::ScreenTemplate<SideMenu>(
                                    "SideMenu", [&login](SideMenu& m) { m.loginMenu = &login; }));
    auto& manager = scene.Root().CreateChild("MenuManager").AddComponent<MenuManager>();
    manager.startingScreen = &home;
    scene.RunFrames(1);
    // Weak handles turn false once their object is destroyed, so they can be asked later when a
    // plain pointer would dangle.
    engine::Weak<Menu> first(manager.menuStack.at(0));
    auto& drawer = dynamic_cast<SideMenu&>(manager.OpenMenu(side));
    engine::Weak<Menu> drawerHandle(&drawer);

    drawer.Logout();
    // The new stack is in place as soon as Logout returns, before any frame has run.
    ASSERT_EQ(manager.menuStack.size(), 1u);
    EXPECT_NE(dynamic_cast<Login*>(manager.menuStack[0]), nullptr);
    scene.RunFrames(1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(drawerHandle) << "the drawer went at the end of the frame of its own handler";
    // One child left under the manager means that the nodes of Home and the drawer are gone too,
    // not just their stack entries.
    EXPECT_EQ(manager.GetNode().ChildCount(), 1u);
}

}  // namespace
}  // namespace halden
