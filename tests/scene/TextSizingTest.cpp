// The texts of the contacts, notifications and about screens follow the
// user's text-size level: the theme's size for their kind at that level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AppSavedData.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "scene/SceneAssets.h"
#include "shell/MenuManager.h"
#include "support/AppSceneFixture.h"

namespace halden {
namespace {

// Opens real screens in the app's scene at two text-size levels and compares a text on each with
// the theme's size for its kind, so a text set up with the wrong kind or a fixed size fails.
class TextSizingTest : public test::AppSceneFixture {};

TEST_F(TextSizingTest, ScreensTextsTakeTheThemesSizeAtTheUsersLevel) {
    struct Case {
        // A pointer to a member of Linkers, so the table can name a screen before the fixture's
        // assets are at hand.
        MenuLinker Linkers::*screen;
        const char* node;
        API::TextType kind;
    };
    const std::vector<Case> cases = {
        {&Linkers::contactsMenu, "KindRow_Bombeiros", API::TextType::Text},
        {&Linkers::contactsMenu, "Title", API::TextType::Title},
        {&Linkers::notificationMenu, "NotificationTitle", API::TextType::Text},
        {&Linkers::notificationMenu, "NotificationDate", API::TextType::Info},
        {&Linkers::haldenMenu, "EmailButton", API::TextType::Text},
    };
    API::Notifications notification;
    notification.title_pt = "Aviso";
    // The notification cases need one stored item; without it no NotificationTitle or
    // NotificationDate would be built.
    saved->notifications = {notification};
    for (int level : {0, 2}) {
        // Set before the screen opens, because the texts are read right after opening.
        saved->fontSize = level;
        for (const Case& one : cases) {
            Open(assets->linkers.*one.screen);
            const engine::Text* text = Named(one.node).GetComponentInChildren<engine::Text>();
            ASSERT_NE(text, nullptr) << one.node;
            EXPECT_EQ(text->FontSize(), assets->theme.Get_FontSize(one.kind).SizeAt(level))
                << one.node << " at level " << level;
        }
    }
}

}  // namespace
}  // namespace halden
