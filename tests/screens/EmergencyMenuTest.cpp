// The emergency screen with its header and footer: each button's analytics
// label, the form posted to a loopback server and the call to 112, the
// create-profile button, the back key and a change of language.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "data/AppSavedData.h"
#include "data/GetOnlineData.h"
#include "data/SessionData.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "platform/CurlHttp.h"
#include "platform/Services.h"
#include "scene/EmergencyMenuTemplate.h"
#include "screens/EmergencyMenu.h"
#include "shell/FixBackground.h"
#include "shell/Footer.h"
#include "shell/Header.h"
#include "shell/MenuLinker.h"
#include "shell/MenuManager.h"
#include "support/FormSink.h"
#include "support/LoopbackServer.h"
#include "support/MainScreenFixture.h"
#include "support/NetworkFrames.h"
#include "text/Translate.h"

namespace halden {
namespace {

using engine::Node;
using Form = test::FormSink::Form;

// The names of the posted fields in the order they must arrive. The test compares them index by
// index, and reads values by position too: 0 is the kind of emergency, 1 the user's name, 3 the
// phone and 11 the coordinates. Moving an entry means moving those indices as well.
constexpr std::array<const char*, 12> kFormKeys = {
    "emergencyType",  "userName",      "userBirthdate",   "userPhone",
    "userEmail",      "userBloodType", "userKnowDisease", "userAlergies",
    "userMedication", "emergencyName", "emergencyPhone",  "emergencyCoordinates"};

// The emergency screen inside the main-screen frame (header, footer, cover),
// with the content loader posting its form to a loopback server.
class EmergencyMenuTest : public test::MainScreenFixture {
  protected:
    // Declared before withHttp, because WithHttp() takes its address during member initialisation,
    // and destroyed after it, so the installed services do not outlive the client they point to.
    platform::CurlHttp http;
    platform::ServicesScope withHttp{WithHttp()};
    test::LoopbackServer server;
    // Takes the server by reference, so it has to stay declared after it.
    test::FormSink formSink{server, "/form"};
    MenuLinker& screenLink = emergencyLink;

    EmergencyMenuTest() {
        // Binds the fixture's link to the real emergency screen and its template. This has to
        // happen before StartApp opens the link.
        screenLink.Constructor(
            AppTemplate<EmergencyMenu>("EmergencyMenu", &EmergencyMenuTemplate::Make));
        // Each connection serves one request only, so none stays open between two posts. The limit
        // is set before the server starts.
        server.Server().set_keep_alive_max_count(1);
        server.Start();
        // Ties the client to the scene's frames: a request moves on while a test runs frames, not
        // while it merely waits.
        scene.AddFrameHook([this] { http.Poll(); });
        // A title is 60 at the base size and grows by 8 a step, so a font size of 1 gives 60 + 1 *
        // 8 = 68, the number the note's test looks for.
        theme.textSizes = {{API::TextType::Title, 60, 8}};
    }

    // Copies the set installed by the base fixture and replaces the HTTP client alone, so the
    // recording analytics and device stay in use.
    platform::ServiceSet WithHttp() {
        platform::ServiceSet set = platform::Services::Current();
        set.http = &http;
        return set;
    }

    // Opens the screen and only then points the form at the loopback server and adds the loader
    // that posts it. The loader gets its saved and session data before the frame that follows, so
    // a test must call this before it presses a button.
    void StartApp() {
        StartWith(screenLink);
        saved->emailURL = server.Url("/form");
        session->userLocation = {32.65f, -16.91f};
        auto& loader = scene.Root().CreateChild("GetOnlineData").AddComponent<GetOnlineData>();
        loader.appSavedData = saved;
        loader.sessionData = session;
        scene.RunFrames(1);
    }

    EmergencyMenu& Screen() const { return Current<EmergencyMenu>(); }
    // The path is looked up below the menu area and the result is dereferenced at once, so it must
    // name an existing node.
    Node& Part(const std::string& path) const { return *Screen().areaMenu->Find(path); }
    // 1 means the cover hides the screen completely, 0 that it is gone.
    float CoverAlpha() const { return Screen().footer->fixBackground->canvasGroup->Alpha(); }

    // The count is the total since the fixture was built, not the number of new forms, so a test
    // that posts several must ask for a growing number.
    void RunUntilForms(size_t count) {
        test::NetworkFrames::RunUntil(scene, http, [&] { return formSink.Count() >= count; });
    }
};

TEST_F(EmergencyMenuTest, EachButtonReportsItsKindSendsTheFormAndDials112) {
    const std::array<std::string, 4> kinds = {"Incêndio", "Ambulância", "Caminhadas", "Geral"};
    StartApp();
    scene.RunFor(0.5);  // buttons answer once the layout has settled
    // Only the name is filled in. The phone stays empty on purpose, to show what an empty field is
    // sent as.
    saved->userForm.userName = "Ana";
    for (int i = 0; i < 4; ++i) {
        // Emptied on each pass, so the exact comparisons below see what this one button did.
        analytics.events.clear();
        device.openedUrls.clear();
        Part("EmergencyButton_" + std::to_string(i)).GetComponent<engine::Button>()->Click();
        EXPECT_EQ(analytics.events, (std::vector<platform::AnalyticsEvent>{
                                        {"APP_Menu", "EmergencyNumber", "B_" + kinds[i]}}));
        // Checked before another frame runs: the call is placed within the click and does not wait
        // for the form to arrive.
        EXPECT_EQ(device.openedUrls, std::vector<std::string>{"tel://112"}) << "button " << i;
        // Forms pile up in the sink over the loop, so pass i waits for i + 1 of them and its own
        // form is the last, at index i.
        RunUntilForms(i + 1);
        const std::vector<Form> forms = formSink.Forms();
        ASSERT_EQ(forms.size(), i + 1u);
        const Form& form = forms[i];
        ASSERT_EQ(form.size(), kFormKeys.size());
        for (size_t k = 0; k < kFormKeys.size(); ++k) {
            EXPECT_EQ(form[k].first, kFormKeys[k]);
        }
        EXPECT_EQ(form[0].second, kinds[i]);
        EXPECT_EQ(form[1].second, "Ana");
        EXPECT_EQ(form[3].second, "-") << "an empty profile text travels as -";
        // The location set in StartApp, as two short decimals joined by a comma without a space.
        EXPECT_EQ(form[11].second, "32.65,-16.91");
    }
}

// Arguments 0 to 2 name the three special kinds. Here 3 is the fourth button's own argument, while
// -1 and 17 belong to no button, and all of them must end up as the general kind.
TEST_F(EmergencyMenuTest, ArgumentsOutsideTheThreeKindsAreTheGeneralEmergency) {
    StartApp();
    for (int i : {-1, 3, 17}) {
        analytics.events.clear();
        // Calls the handler directly, since no button on the screen would pass -1 or 17.
        Screen().Press_EmergencyNumber(i);
        ASSERT_EQ(analytics.events.size(), 1u);
        EXPECT_EQ(analytics.events[0].value, "B_Geral") << i;
    }
    // The three presses are made without waiting in between, so the forms are collected together
    // and only their kind is checked, not which press each came from.
    RunUntilForms(3);
    for (const Form& form : formSink.Forms()) {
        EXPECT_EQ(form[0].second, "Geral");
    }
}

TEST_F(EmergencyMenuTest, CreateProfileButtonShowsOnlyWithoutAProfile) {
    StartApp();
    EXPECT_TRUE(Part("CreateProfileButton").ActiveSelf());
    saved->userForm.userName = "Ana";
    scene.RunFor(0.5);
    EXPECT_TRUE(Part("CreateProfileButton").ActiveSelf()) << "decided when the screen starts";

    // Emptying the stack and opening the link again makes the screen start anew, and this time it
    // finds a saved name.
    manager->ResetStack();
    manager->OpenMenu(screenLink);
    scene.RunFrames(2);
    EXPECT_FALSE(Part("CreateProfileButton").ActiveSelf());
}

TEST_F(EmergencyMenuTest, CreateProfileLeadsToTheProfileScreenThroughTheFooter) {
    StartApp();
    scene.RunFor(0.5);
    analytics.events.clear();
    Part("CreateProfileButton").GetComponent<engine::Button>()->Click();
    // The event names the footer rather than this screen, which shows that the button goes through
    // the footer's own profile entry.
    EXPECT_EQ(analytics.events,
              (std::vector<platform::AnalyticsEvent>{{"APP_UI", "Footer", "B_ProfileMenu"}}));
    // Gives the change of screen time to finish before the current one is examined.
    scene.RunFor(0.6);
    // The cast yields null for a screen of another type, so this checks which screen is showing
    // and not just that there is one.
    EXPECT_NE(dynamic_cast<test::ProfileScreen*>(manager->GetCurrentShowingMenu()), nullptr);
    EXPECT_EQ(session->footerMenu, API::FooterMenu::ProfileMenu);
}

TEST_F(EmergencyMenuTest, BackChangesNothing) {
    StartApp();
    scene.RunFor(0.5);
    EmergencyMenu& before = Screen();
    // The key is only queued here. It takes effect in the frames run next.
    scene.GetInput().QueueKeyDown(engine::Key::Escape);
    scene.RunFrames(2);
    // Comparing addresses proves that it is the same screen object and not a new one built in its
    // place.
    EXPECT_EQ(&Screen(), &before);
    EXPECT_EQ(manager->menuStack.size(), 1u);
    EXPECT_TRUE(before.GetNode().ActiveSelf());
    EXPECT_TRUE(analytics.events.empty());
}

TEST_F(EmergencyMenuTest, TextsAreTranslatedAndTheNoteSizedAsATitle) {
    StartApp();
    saved->fontSize = 1;
    Screen().SetLanguage();
    EXPECT_EQ(Screen().headerLabel->GetText(), Translate::This("EMERGENCY_MENU_EMEGENCY_TC"));
    // A text equal to its key would also satisfy the check above if the lookup handed the key
    // back, so this one makes sure a translation was found.
    EXPECT_NE(Screen().headerLabel->GetText(), "EMERGENCY_MENU_EMEGENCY_TC");
    // Searching backwards from position 0 can match at the very start only, so the size tag must
    // open the text.
    EXPECT_EQ(Screen().footerLabel->GetText().rfind("<size=68>", 0), 0u)
        << Screen().footerLabel->GetText();
}

TEST_F(EmergencyMenuTest, TextsWithoutATranslationStayEmpty) {
    StartApp();
    // With the table empty, neither the key nor the text drawn earlier may remain on the labels.
    Translate::instance->translations.clear();
    Screen().SetLanguage();
    EXPECT_EQ(Screen().headerLabel->GetText(), "");
    EXPECT_EQ(Screen().footerLabel->GetText(), "");
}

TEST_F(EmergencyMenuTest, LanguageChangeRedrawsBothTextsBehindTheCover) {
    StartApp();
    scene.RunFor(0.8);
    ASSERT_FLOAT_EQ(CoverAlpha(), 0) << "the layout has settled";
    const std::string portuguese = Screen().headerLabel->GetText();
    const std::string portugueseNote = Screen().footerLabel->GetText();

    // Changes the language in the translations alone. The labels keep their old text until the
    // header's action is called below.
    Translate::instance->SetLanguage(DeviceLanguage::English);
    ASSERT_TRUE(Screen().header->reloadLanguage) << "the screen registered its language action";
    Screen().header->reloadLanguage();
    // Stops 0.1 s before the cover's fade-in ends, when the old text must still be there.
    scene.RunFor(kCoverClip - 0.1);
    EXPECT_EQ(Screen().headerLabel->GetText(), portuguese) << "not redrawn before the cover is up";
    // Together with the wait above this is 0.05 s past the end of the clip: late enough for the
    // new texts, early enough for the cover still to be fully opaque.
    scene.RunFor(0.15);
    EXPECT_FLOAT_EQ(CoverAlpha(), 1);
    EXPECT_EQ(Screen().headerLabel->GetText(), Translate::This("EMERGENCY_MENU_EMEGENCY_TC"));
    EXPECT_NE(Screen().headerLabel->GetText(), portuguese);
    EXPECT_NE(Screen().footerLabel->GetText(), portugueseNote);

    scene.RunFor(0.9);
    EXPECT_FLOAT_EQ(CoverAlpha(), 0) << "the cover fades out once the layout settles again";
    // Once the cover has gone the footer must accept taps, which the alpha alone would not show.
    EXPECT_TRUE(Screen().footer->userProfileButton->IsInteractableInHierarchy());
}

}  // namespace
}  // namespace halden
