// The frame of every main screen as laid out on screen: the header's row
// with and without the back arrow, the stored-content marker and the update
// banner pushing the content down, the language list over them, and the side
// menu the header opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/SessionData.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/DrawList.h"
#include "engine/InputRouter.h"
#include "engine/LayoutRebuilder.h"
#include "engine/Node.h"
#include "engine/RectResolver.h"
#include "engine/RichText.h"
#include "scene/MainScreenFrame.h"
#include "scene/SideMenuTemplate.h"
#include "shell/Header.h"
#include "shell/MainMenu.h"
#include "shell/SideMenu.h"
#include "support/MainScreenFixture.h"
#include "support/ScreenParts.h"
#include "support/StandInScreen.h"

namespace halden {
namespace {

using engine::Node;
using engine::ScreenRect;

class SplashStandIn : public Menu {};

class MainScreenFrameTest : public test::MainScreenFixture {
  protected:
    MainScreenFrameTest() {
        linkers.sideMenu.Constructor(AppTemplate<SideMenu>("SideMenu", &SideMenuTemplate::Make));
        linkers.splashMenu.Constructor(test::ScreenParts::Bare<SplashStandIn>("SplashMenu"));
    }

    test::StandInScreen& Started() {
        StartWith(occasionLink);
        scene.RunFor(1);
        return Current();
    }

    // A part switched on or given new text just before has not been through a frame yet, so the
    // layout is rebuilt first. An unknown path fails the test but gives an empty rectangle, so the
    // remaining checks still run.
    ScreenRect RectOf(const std::string& path) {
        Node& root = Current<MainMenu>().GetNode();
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(scene.Root());
        const Node* node = root.Find(path);
        EXPECT_NE(node, nullptr) << path;
        return node ? engine::RectResolver::ScreenRectOf(*node) : ScreenRect{};
    }

    // The gaps between the header's shown items, left to right.
    std::vector<float> HeaderGaps() {
        // The order must be the one on screen, because each gap is measured from the right edge of
        // the item before.
        std::vector<std::string> items = {"SideMenuButton", "BackButton",   "LogoButton",
                                          "LanguageButton", "ReloadButton", "EmergencyButton"};
        std::vector<float> gaps;
        float right = 0;
        for (const std::string& item : items) {
            const Node* node = Current<MainMenu>().GetNode().Find("Header/" + item);
            // Hidden items are passed over, so the gap then runs between their shown neighbours.
            if (!node->ActiveSelf()) {
                continue;
            }
            const ScreenRect rect = RectOf("Header/" + item);
            gaps.push_back(rect.x - right);
            right = rect.x + rect.width;
        }
        // The last gap reaches to the right edge of the 1080 wide screen, so five shown items give
        // six gaps.
        gaps.push_back(1080 - right);
        return gaps;
    }

    // The layout is rebuilt before the centre is taken, so the pointer hits where the node really
    // stands. Down and up come in separate frames at the same point, which makes them one tap.
    void Tap(Node& node) {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(scene.Root());
        const engine::Vector2 at = engine::RectResolver::ScreenRectOf(node).Center();
        for (auto phase : {engine::PointerPhase::Down, engine::PointerPhase::Up}) {
            scene.GetInput().QueuePointer({0, phase, at});
            scene.RunFrames(1);
        }
    }

    engine::InputRouter router{scene};
};

TEST_F(MainScreenFrameTest, HeaderItemsAreEvenlySpacedWithAndWithoutTheBackArrow) {
    test::StandInScreen& screen = Started();
    const std::vector<float> without = HeaderGaps();
    ASSERT_EQ(without.size(), 6u) << "five items shown, the back arrow hidden";
    for (float gap : without) {
        EXPECT_FLOAT_EQ(gap, without.front());
    }
    // Kept before the arrow is shown, since the name is the item that gives way.
    const float nameWithout = RectOf("Header/LogoButton").width;

    screen.header->backButton->SetActive(true);
    const std::vector<float> with = HeaderGaps();
    ASSERT_EQ(with.size(), 7u);
    for (float gap : with) {
        // The gaps must keep the width they had without the arrow, not merely be equal to each
        // other.
        EXPECT_FLOAT_EQ(gap, without.front());
    }
    // The name loses the arrow's width and one gap: a name of 400 with an arrow of 80 and gaps of
    // 20 would shrink to 300.
    EXPECT_FLOAT_EQ(RectOf("Header/LogoButton").width,
                    nameWithout - RectOf("Header/BackButton").width - without.front())
        << "the arrow takes its room from the name, not from the right-hand buttons";
}

TEST_F(MainScreenFrameTest, MarkerAndBannerPushTheContentDown) {
    struct Case {
        bool stored;
        bool newer;
    };
    const float header = MainScreenFrame::kHeaderHeight;
    test::StandInScreen& screen = Started();
    Header& top = *screen.header;
    // The banner's height follows its text, so it needs some before it can be measured.
    top.updateWarningText->SetText("A new version of the app is available. Tap here to update.");
    for (const Case& c :
         {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(std::to_string(c.stored) + std::to_string(c.newer));
        top.warningLocalDate->SetActive(c.stored);
        top.updateWarning->SetActive(c.newer);
        struct Band {
            const char* path;
            bool shown;
        };
        // Running lower edge of what has been placed so far. With a header of 150, a marker of 60
        // and a banner of 80, the banner would start at 210 and the content at 290; a hidden band
        // adds nothing.
        float below = header;
        for (const Band& band :
             {Band{"Body/LocalDataMarker", c.stored}, Band{"Body/UpdateBanner", c.newer}}) {
            if (!band.shown) {
                continue;
            }
            const ScreenRect rect = RectOf(band.path);
            EXPECT_FLOAT_EQ(rect.y, below) << band.path << ": no gap above it";
            const float text = RectOf(std::string(band.path) + "/Label").height;
            // Rules out an empty label, for which the height check below would pass without
            // showing that the text counts.
            EXPECT_GT(text, 20);
            EXPECT_NEAR(rect.height, text + 24, 0.5) << band.path << ": as high as its text";
            below += rect.height;
        }
        const ScreenRect content = RectOf("Body/AreaMenu");
        EXPECT_FLOAT_EQ(content.y, below);
        // The content gets shorter by the height of the bands instead of being pushed below the
        // footer.
        EXPECT_FLOAT_EQ(content.y + content.height, 1920 - MainScreenFrame::kFooterHeight)
            << "the content still ends at the footer";
    }
}

TEST_F(MainScreenFrameTest, LanguageListOpensOverTheMarkerAndTheBanner) {
    router.Install();
    test::StandInScreen& screen = Started();
    screen.header->warningLocalDate->SetActive(true);
    screen.header->updateWarning->SetActive(true);
    screen.header->Press_SelectLanguage(0);
    scene.RunFor(0.5);
    // The list must be fully faded in before its place and its hits mean anything.
    ASSERT_FLOAT_EQ(screen.header->safeZoneLanguage->Alpha(), 1);

    const ScreenRect choice = RectOf("Header/LanguageList/LanguageChoice_1");
    const ScreenRect marker = RectOf("Body/LocalDataMarker");
    // Makes sure that the two really overlap; without that the hit below would say nothing about
    // their order.
    ASSERT_LT(choice.y, marker.y + marker.height) << "the first choice lies over the marker";
    const ScreenRect flag = RectOf("Header/LanguageButton");
    EXPECT_FLOAT_EQ(choice.x + choice.width, flag.x + flag.width)
        << "the list hangs under the flag";

    // The point lies ten units below the marker's top edge, so marker and list both compete for
    // it, and the path of the hit tells which one is in front.
    Node* hit = engine::InputRouter::Raycast(engine::DrawList::Build(scene.Root()),
                                             {choice.Center().x, marker.y + 10});
    ASSERT_NE(hit, nullptr);
    EXPECT_NE(hit->Path().find("LanguageList"), std::string::npos) << hit->Path();
}

TEST_F(MainScreenFrameTest, SideMenuEntriesOpenTheirScreensOrTheEmergencyScreen) {
    struct Case {
        const char* entry;
        bool carried;
        std::type_index opened;
        API::FooterMenu tab;
    };
    // A screen that is not carried leads to the emergency screen and clears the tab. The
    // start-again case must stay last, because the stack check after the loop looks at what it
    // leaves behind.
    const std::vector<Case> cases = {
        {"ProfileEntry", true, typeid(test::ProfileScreen), API::FooterMenu::ProfileMenu},
        {"AboutEntry", true, typeid(test::HaldenScreen), API::FooterMenu::none},
        {"ProfileEntry", false, typeid(test::EmergencyScreen), API::FooterMenu::none},
        {"AboutEntry", false, typeid(test::EmergencyScreen), API::FooterMenu::none},
        {"StartAgainEntry", true, typeid(SplashStandIn), API::FooterMenu::OccasionMenu},
    };
    router.Install();
    StartWith(occasionLink);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + (c.carried ? " carried" : " lacking"));
        // Both links are made empty again in each round, so a screen filled in for an earlier case
        // cannot serve a case that should lack it.
        profileLink = MenuLinker("ProfileMenu");
        haldenLink = MenuLinker("HaldenMenu");
        if (c.carried) {
            profileLink.Constructor(MainScreen<test::ProfileScreen>("ProfileMenu"));
            haldenLink.Constructor(MainScreen<test::HaldenScreen>("HaldenMenu"));
        }
        manager->ResetStack();
        manager->OpenMenu(occasionLink);
        // Starting from a known tab makes a cleared or changed one visible, whatever the round
        // before left.
        session->footerMenu = API::FooterMenu::OccasionMenu;
        scene.RunFor(1);
        Tap(*Current<MainMenu>().GetNode().Find("Header/SideMenuButton"));
        scene.RunFor(0.5);
        // The cast gives null when the drawer is not on top, and the check stops the test before
        // it is used.
        auto* drawer = dynamic_cast<SideMenu*>(manager->GetCurrentShowingMenu());
        ASSERT_NE(drawer, nullptr) << "the header's button opens the drawer";
        Tap(*drawer->GetNode().Find("Drawer/" + std::string(c.entry)));
        scene.RunFor(0.5);
        // Compares the exact type of the shown screen, so a screen that merely shares a base class
        // does not pass.
        EXPECT_EQ(std::type_index(typeid(*manager->GetCurrentShowingMenu())), c.opened);
        EXPECT_EQ(session->footerMenu, c.tab);
    }
    EXPECT_EQ(manager->menuStack.size(), 1u) << "starting again leaves only the start-up screen";
}

}  // namespace
}  // namespace halden
