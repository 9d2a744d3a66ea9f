// The drawer screen: its log-out clears the stack from its own handler and
// opens the log-in screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/Canvas.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Weak.h"
#include "shell/MenuLinker.h"
#include "shell/MenuManager.h"
#include "shell/SideMenu.h"

namespace halden {
namespace {

class Home : public Menu {};
class Login : public Menu {};

template <class T>
engine::Template<Menu> Screen(const std::string& name, std::function<void(T&)> configure = {}) {
    return engine::Template<T>(name, [configure](engine::Node& root) -> T& {
        root.AddComponent<engine::Canvas>();
        T& menu = root.AddComponent<T>();
        if (configure) {
            configure(menu);
        }
        return menu;
    });
}

TEST(SideMenu, LogoutLeavesOnlyTheLoginScreen) {
    engine::Scene scene;
    MenuLinker home("Home", Screen<Home>("Home"));
    MenuLinker login("Login", Screen<Login>("Login"));
    MenuLinker side("SideMenu",
                    Screen<SideMenu>("SideMenu", [&login](SideMenu& m) { m.loginMenu = &login; }));
    auto& manager = scene.Root().CreateChild("MenuManager").AddComponent<MenuManager>();
    manager.startingScreen = &home;
    scene.RunFrames(1);
    engine::Weak<Menu> first(manager.menuStack.at(0));
    auto& drawer = dynamic_cast<SideMenu&>(manager.OpenMenu(side));
    engine::Weak<Menu> drawerHandle(&drawer);

    drawer.Logout();
    ASSERT_EQ(manager.menuStack.size(), 1u);
    EXPECT_NE(dynamic_cast<Login*>(manager.menuStack[0]), nullptr);
    scene.RunFrames(1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(drawerHandle) << "the drawer went at the end of the frame of its own handler";
    EXPECT_EQ(manager.GetNode().ChildCount(), 1u);
}

}  // namespace
}  // namespace halden
