// The footer on stand-in main screens: the tab press sequence, the frozen
// tabs during a change of screen, the highlights the next screen starts
// with, and the map that never outlives its screen.
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "data/SessionData.h"
#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Node.h"
#include "engine/Weak.h"
#include "shell/FixBackground.h"
#include "shell/Footer.h"
#include "shell/Header.h"
#include "shell/MenuManager.h"
#include "support/MainScreenFixture.h"

namespace halden::test {
namespace {

using FooterMenu = API::FooterMenu;

// What the map screen object does for the footer: it publishes itself.
class StandInMap : public engine::Component {
  protected:
    // Runs within AddComponent, so the map is already published when that call returns.
    void Awake() override { Footer::mapInstance = this; }
};

class FooterTest : public MainScreenFixture {
  protected:
    // Starts on the occurrences screen as if its tab had been pressed, and
    // lets its layout settle.
    void StartOnOccasion() {
        StartWith(occasionLink);
        // Set before the scene runs, so the first frames already see this tab as the current one.
        session->footerMenu = FooterMenu::OccasionMenu;
        scene.RunFor(1);
        // Drops the events of starting up, so a test compares just those its own presses cause.
        TakeEvents();
    }

    using Tab = std::pair<engine::Button*, engine::CanvasGroup*>;
    // Fixes the order in which the vectors in the tests are read: weather, occurrences,
    // notifications, contacts, book, profile.
    static std::array<Tab, 6> Tabs(const Footer& f) {
        return {{{f.weatherButton, f.weatherCanvas},
                 {f.occasionButton, f.occasionCanvas},
                 {f.notificationButton, f.notificationCanvas},
                 {f.contactButton, f.contactCanvas},
                 {f.bookButton, f.bookCanvas},
                 {f.userProfileButton, f.userProfileCanvas}}};
    }
    // Whether each tab's button and highlight take input.
    static std::vector<bool> Accepting(const Footer& footer) {
        std::vector<bool> accepting;
        for (const auto& [button, canvas] : Tabs(footer)) {
            // Both parts must take input; a tab with either one switched off counts as closed.
            accepting.push_back(button->IsInteractableInHierarchy() && canvas->Interactable());
        }
        return accepting;
    }
    static std::vector<float> Highlights(const Footer& footer) {
        std::vector<float> alphas;
        for (const auto& [button, canvas] : Tabs(footer)) {
            alphas.push_back(canvas->Alpha());
        }
        return alphas;
    }
    float CoverAlpha(const Footer& footer) const {
        return footer.fixBackground->canvasGroup->Alpha();
    }
};

TEST_F(FooterTest, TabOfAScreenThisBuildLacksDoesNothing) {
    // Replaced before the start, so the footer under test already meets a link that has nothing to
    // open.
    contactsLink = MenuLinker("ContactsMenu");  // no template
    StartOnOccasion();
    Footer& footer = CurrentFooter();
    const std::vector<bool> before = Accepting(footer);

    footer.contactButton->Click();
    scene.RunFor(1);
    EXPECT_EQ(Accepting(footer), before) << "the footer is not left frozen";
    EXPECT_FLOAT_EQ(CoverAlpha(footer), 0) << "the cover does not stay over the screen";
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(session->footerMenu, FooterMenu::OccasionMenu);
}

TEST_F(FooterTest, LogoWithoutTheAboutScreenOpensTheEmergencyScreen) {
    haldenLink = MenuLinker("HaldenMenu");  // no template
    StartOnOccasion();
    CurrentHeader().Press_Halden();
    // Waits out the cover's clip plus a small margin, since the next screen opens when the clip
    // ends. The further second below gives the cover time to fade again.
    scene.RunFor(kCoverClip + 0.1);
    EXPECT_NE(dynamic_cast<EmergencyScreen*>(manager->GetCurrentShowingMenu()), nullptr);
    scene.RunFor(1);
    EXPECT_FLOAT_EQ(CoverAlpha(CurrentFooter()), 0) << "the user is not left on the cover";
}

TEST_F(FooterTest, WeatherTabFromOccurrencesRunsTheWholeChangeOfScreen) {
    StartOnOccasion();
    Footer& old = CurrentFooter();
    // Held weakly so the test can ask about the old screen after the change without keeping it
    // alive itself.
    engine::Weak<StandInScreen> occasion(&Current());
    EXPECT_EQ(Accepting(old), (std::vector<bool>{true, false, true, true, true, true}))
        << "the current tab cannot be pressed again";

    old.weatherButton->Click();
    EXPECT_TRUE(old.weatherAnimation->IsPlaying("ShowNoEvent"));
    EXPECT_TRUE(old.fixBackground->animationFix->IsPlaying("Show"));
    // The session names the new tab at the press, before its screen exists. The old-tab field
    // checked further down catches up once the next footer has started.
    EXPECT_EQ(session->footerMenu, FooterMenu::WarningMenu);
    EXPECT_EQ(TakeEvents(),
              (std::vector<platform::AnalyticsEvent>{{"APP_UI", "Footer", "B_WarningMenu"}}));
    EXPECT_EQ(Accepting(old), std::vector<bool>(6, false)) << "frozen while the change runs";
    // A second press during the change must neither report nor redirect it; the weather screen
    // still opens below.
    old.bookButton->Click();
    EXPECT_TRUE(TakeEvents().empty());

    // The tolerance is 1.5 / 60 = 0.025 s, one and a half frames at sixty a second, because a
    // change is seen only at a frame's end.
    const double opened = RunUntil([this] { return dynamic_cast<WeatherScreen*>(&Current()); });
    EXPECT_NEAR(opened, kCoverClip, 1.5 / 60) << "the next screen opens when the cover is shown";
    // The old screen is switched off, not destroyed: the weak reference still resolves.
    EXPECT_FALSE(occasion->GetNode().ActiveSelf());

    // The screen can be current before its start has run, and the highlights are read after that
    // start.
    RunUntil([this] { return Current().starts == 1; });
    Footer& next = CurrentFooter();
    // Weather is the new tab and occurrences the one being left. Its highlight starts lit so that
    // the hide animation has something to fade; at the end of the test only weather's is still 1.
    EXPECT_EQ(Highlights(next), (std::vector<float>{1, 1, 0, 0, 0, 0}))
        << "the new footer starts with both highlights lit";
    EXPECT_TRUE(next.occasionAnimation->IsPlaying("HideNoEvent"));
    EXPECT_EQ(session->oldFooterMenu, FooterMenu::WarningMenu);
    EXPECT_EQ(Accepting(next), std::vector<bool>(6, false))
        << "the footer ignores input until the new screen's cover fades";
    EXPECT_FLOAT_EQ(CoverAlpha(next), 1);

    // Lets the repeated delays pass, with one more to spare, after which the cover begins to fade.
    scene.RunFor(kDelayTime * (kRepeatTimes + 1));
    EXPECT_TRUE(next.fixBackground->animationFix->IsPlaying("Hide"));
    // Input returns while the cover is still fading. The weather tab stays closed because it is
    // now the current one.
    EXPECT_EQ(Accepting(next), (std::vector<bool>{false, true, true, true, true, true}));
    scene.RunFor(kCoverClip);
    EXPECT_FLOAT_EQ(CoverAlpha(next), 0);
    EXPECT_EQ(Highlights(next), (std::vector<float>{1, 0, 0, 0, 0, 0}));
}

TEST_F(FooterTest, LeavingAScreenByAnyTabDestroysTheMapInTheFrameTheNextOpens) {
    StartOnOccasion();
    // Hung under the occurrences screen and held weakly, so its destruction can be seen from here.
    engine::Weak<engine::Component> map(
        &Current().areaMenu->CreateChild("Map").AddComponent<StandInMap>());
    ASSERT_EQ(Footer::mapInstance.Get(), map.Get());

    CurrentFooter().contactButton->Click();
    // Steps one frame at a time to compare the map's life with the screen on show after each. The
    // limit of 5 seconds of scene time ends the loop if the screen does not open.
    while (!dynamic_cast<ContactsScreen*>(&Current()) && scene.Time() < 5) {
        scene.RunFrames(1);
        EXPECT_EQ(static_cast<bool>(map), !dynamic_cast<ContactsScreen*>(&Current()))
            << "the map goes in the frame the next screen opens, not before";
    }
    EXPECT_NE(dynamic_cast<ContactsScreen*>(&Current()), nullptr);
    EXPECT_FALSE(map);
    EXPECT_FALSE(Footer::mapInstance);
}

TEST_F(FooterTest, WithoutAMapTheChangeOfScreenGoesOn) {
    StartOnOccasion();
    // Makes sure no map is left from another test, as the pointer is static.
    ASSERT_FALSE(Footer::mapInstance);
    CurrentFooter().bookButton->Click();
    scene.RunFor(1);
    EXPECT_NE(dynamic_cast<BookScreen*>(&Current()), nullptr);
}

TEST_F(FooterTest, EveryTabReportsItsLabelAndOpensItsScreen) {
    struct Case {
        void (Footer::*press)();
        const char* label;
        FooterMenu tab;
        // A reference to the fixture's own link, valid because the cases live no longer than the
        // test.
        const MenuLinker& screen;
    };
    // The order matters: each case starts from the screen the one before it opened. Weather comes
    // first because the test begins on occurrences, so no case presses the tab already current.
    const std::vector<Case> cases = {
        {&Footer::Press_WarningMenu, "B_WarningMenu", FooterMenu::WarningMenu, weatherLink},
        {&Footer::Press_OccasionMenu, "B_OccasionMenu", FooterMenu::OccasionMenu, occasionLink},
        {&Footer::Press_NotificationMenu, "B_NotificationMenu", FooterMenu::NotificationMenu,
         notificationLink},
        {&Footer::Press_ContactsMenu, "B_ContactsMenu", FooterMenu::ContactsMenu, contactsLink},
        {&Footer::Press_BookMenu, "B_BookMenu", FooterMenu::BookMenu, bookLink},
        {&Footer::Press_ProfileMenu, "B_ProfileMenu", FooterMenu::ProfileMenu, profileLink},
    };
    StartOnOccasion();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        (CurrentFooter().*c.press)();
        EXPECT_EQ(TakeEvents(),
                  (std::vector<platform::AnalyticsEvent>{{"APP_UI", "Footer", c.label}}));
        scene.RunFor(kCoverClip + 0.1);
        EXPECT_EQ(std::type_index(typeid(Current())), c.screen.Menu().Type());
        scene.RunFor(1);
        // Read after the extra second, when the new footer has started and taken over the
        // session's tab.
        EXPECT_EQ(session->oldFooterMenu, c.tab);
    }
}

TEST_F(FooterTest, EmergencyAndLogoLeaveNoTabHighlighted) {
    struct Case {
        void (Header::*press)();
        const char* label;
        std::type_index screen;
    };
    const std::vector<Case> cases = {
        {&Header::Press_Emergency, "B_Emergency", typeid(EmergencyScreen)},
        {&Header::Press_Halden, "B_HaldenLogo", typeid(HaldenScreen)},
    };
    StartOnOccasion();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Gives both cases a lit tab to clear. Without it the second would start from the
        // emergency screen, where none is lit, and prove nothing.
        CurrentFooter().Press_ContactsMenu();  // start each case from a tab's screen
        scene.RunFor(2);
        // Removes the contacts tab's event, leaving the header's own to compare.
        TakeEvents();

        (CurrentHeader().*c.press)();
        EXPECT_EQ(TakeEvents(),
                  (std::vector<platform::AnalyticsEvent>{{"APP_UI", "Header", c.label}}));
        // With no current tab there is none to light and none to refuse, so the checks below
        // expect six zeros and six open tabs.
        EXPECT_EQ(session->footerMenu, FooterMenu::none);
        scene.RunFor(kCoverClip + 0.1);
        EXPECT_EQ(std::type_index(typeid(Current())), c.screen);
        scene.RunFor(1);
        EXPECT_EQ(Highlights(CurrentFooter()), std::vector<float>(6, 0));
        EXPECT_EQ(Accepting(CurrentFooter()), std::vector<bool>(6, true))
            << "all six tabs accept input there";
    }
}

}  // namespace
}  // namespace halden::test
