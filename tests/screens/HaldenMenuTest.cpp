// The about screen on the app's own template: its texts, each link's event
// and address, an empty phone, and the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AppSavedData.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "scene/SceneAssets.h"
#include "screens/HaldenMenu.h"
#include "shell/MenuManager.h"
#include "support/AppSceneFixture.h"

namespace halden {
namespace {

// Fills the contact record before a test opens the screen. A test that wants other values has to
// change the record before it calls Open.
class HaldenMenuTest : public test::AppSceneFixture {
  protected:
    HaldenMenuTest() {
        device.appVersion = "2.4.1";
        // Labels and targets differ on purpose, so a mix-up between them shows. The website has no
        // scheme and the phone has a plus sign and a space, which lets the tests see how each
        // address is put together.
        saved->HALDEN_Contact = {.email = "geral@halden.example",
                                 .website = "www.halden.example",
                                 .websiteLabel = "halden.example",
                                 .address = "Caminho do Pico, 2",
                                 .phoneLabel = "291 700 112",
                                 .phone = "+351 291700112",
                                 .URLDataProtection = "https://halden.example/privacidade",
                                 .URLTermsAndConditions = "https://halden.example/termos"};
    }

    // Casting to a reference throws when another type of screen is on top, so a wrong screen fails
    // the test at this point.
    HaldenMenu& Screen() const { return dynamic_cast<HaldenMenu&>(Top()); }
    // Accepts both a node that holds the text itself and a button with the text on a child.
    std::string TextOf(const std::string& name) const {
        return Named(name).GetComponentInChildren<engine::Text>()->GetText();
    }
};

TEST_F(HaldenMenuTest, ShowsTheVersionAndTheServicesTexts) {
    Open(assets->linkers.haldenMenu);
    EXPECT_EQ(Screen().version->GetText(), "Versão 2.4.1");
    // Compares pointers: the screen's field must be wired to this very node of the template, not
    // to another text with the same content.
    EXPECT_EQ(Named("VersionText").GetComponent<engine::Text>(), Screen().version);
    EXPECT_EQ(TextOf("EmailButton"), "geral@halden.example");
    EXPECT_EQ(TextOf("PhoneButton"), "291 700 112") << "the label, not the number dialled";
    EXPECT_EQ(TextOf("SiteButton"), "halden.example");
    EXPECT_EQ(TextOf("TermsButton"), "Termos e condições");
}

TEST_F(HaldenMenuTest, EachButtonReportsItsLabelThenHandsItsAddressOver) {
    struct Case {
        const char* button;
        const char* label;
        std::string url;
    };
    const std::vector<Case> cases = {
        {"EmailButton", "B_Email", "mailto:geral@halden.example?subject=App%20Halden&body="},
        {"PhoneButton", "B_Phone", "tel://00351291700112"},
        {"SiteButton", "B_Website", "https://www.halden.example"},
        {"DataProtectionButton", "B_DataProtection", "https://halden.example/privacidade"},
        {"TermsButton", "B_TermsAndCondition", "https://halden.example/termos"},
        {"MakerButton", "B_Vellsoft", "https://www.vell.example"},
    };
    Open(assets->linkers.haldenMenu);
    // Discards the events that opening the screen caused, so the first comparison holds the tap's
    // event alone.
    TakeEvents();
    for (const Case& one : cases) {
        Tap(one.button);
        EXPECT_EQ(TakeEvents(),
                  (std::vector<platform::AnalyticsEvent>{{"APP_Menu", "Halden", one.label}}))
            << one.button;
        EXPECT_EQ(TakeUrls(), std::vector<std::string>{one.url}) << one.button;
    }
}

TEST_F(HaldenMenuTest, AnEmptyPhoneStillReportsAndHandsTheEmptyNumberOver) {
    saved->HALDEN_Contact.phone.clear();
    saved->HALDEN_Contact.URLTermsAndConditions.clear();
    Open(assets->linkers.haldenMenu);
    TakeEvents();
    Tap("PhoneButton");
    Tap("TermsButton");
    EXPECT_EQ(TakeEvents(), (std::vector<platform::AnalyticsEvent>{
                                {"APP_Menu", "Halden", "B_Phone"},
                                {"APP_Menu", "Halden", "B_TermsAndCondition"}}));
    EXPECT_EQ(TakeUrls(), (std::vector<std::string>{"tel://", "https://"}));
}

TEST_F(HaldenMenuTest, TheBackKeyChangesNothing) {
    Open(assets->linkers.haldenMenu);
    HaldenMenu& before = Screen();
    // Clears the opening's events, so the empty list at the end speaks for the key press alone.
    TakeEvents();
    scene.GetInput().QueueKeyDown(engine::Key::Escape);
    scene.RunFrames(2);
    EXPECT_EQ(&Screen(), &before);
    EXPECT_TRUE(before.GetNode().ActiveSelf());
    EXPECT_TRUE(TakeEvents().empty());
}

}  // namespace
}  // namespace halden
