// The emergency screen with its header and footer: each button's analytics
// label, the form posted to a loopback server and the call to 112, the
// create-profile button, the back key and a change of language.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "data/AppSavedData.h"
#include "data/FirebaseControler.h"
#include "data/GetOnlineData.h"
#include "data/SessionData.h"
#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "platform/CurlHttp.h"
#include "platform/DesktopStorage.h"
#include "platform/Services.h"
#include "screens/EmergencyMenu.h"
#include "shell/AppImageAndColors.h"
#include "shell/Footer.h"
#include "shell/Header.h"
#include "shell/MenuLinker.h"
#include "shell/MenuManager.h"
#include "support/FormSink.h"
#include "support/LoopbackServer.h"
#include "support/MemoryPreferences.h"
#include "support/NetworkFrames.h"
#include "support/RecordingAnalytics.h"
#include "support/RecordingDevice.h"
#include "support/RecordingMessaging.h"
#include "support/RecordingNotificationPermission.h"
#include "support/ScreenParts.h"
#include "support/TemporaryFolder.h"
#include "text/Translate.h"

namespace halden {
namespace {

using engine::Node;
using Form = test::FormSink::Form;

class ProfileStandIn : public Menu {};
class TabStandIn : public Menu {};

constexpr std::array<const char*, 12> kFormKeys = {
    "emergencyType",  "userName",      "userBirthdate",   "userPhone",
    "userEmail",      "userBloodType", "userKnowDisease", "userAlergies",
    "userMedication", "emergencyName", "emergencyPhone",  "emergencyCoordinates"};

class EmergencyMenuTest : public ::testing::Test {
  protected:
    test::TemporaryFolder folder;
    platform::DesktopStorage storage{folder / "data", folder / "cache"};
    platform::CurlHttp http;
    test::MemoryPreferences preferences;
    test::RecordingDevice device;
    test::RecordingAnalytics analytics;
    test::RecordingMessaging messaging;
    test::RecordingNotificationPermission notificationPermission;
    platform::ServicesScope services{{.http = &http,
                                      .storage = &storage,
                                      .preferences = &preferences,
                                      .device = &device,
                                      .messaging = &messaging,
                                      .notificationPermission = &notificationPermission,
                                      .analytics = &analytics}};
    test::LoopbackServer server;
    test::FormSink formSink{server, "/form"};

    engine::Scene scene;
    AppImageAndColors theme;
    AppSavedData* saved = nullptr;
    SessionData* session = nullptr;
    MenuLinker profileLink{"ProfileMenu", test::ScreenParts::Bare<ProfileStandIn>("ProfileMenu")};
    MenuLinker tabLink{"TabMenu", test::ScreenParts::Bare<TabStandIn>("TabMenu")};
    MenuLinker emergencyLink{
        "EmergencyMenu",
        engine::Template<EmergencyMenu>(
            "EmergencyMenu", [this](Node& root) -> EmergencyMenu& { return BuildScreen(root); })};
    MenuManager* manager = nullptr;

    EmergencyMenuTest() {
        server.Server().set_keep_alive_max_count(1);
        server.Start();
        scene.AddFrameHook([this] { http.Poll(); });
        theme.textSizes = {{API::TextType::Title, 60, 8}};
        theme.delayTime = 0.05f;
        theme.repeatTimes = 4;  // the cover fades out 0.25 s after the start
    }

    void StartApp(bool withTranslations = true) {
        if (withTranslations) {
            AddTranslations();
        }
        Node& state = scene.Root().CreateChild("State");
        saved = &state.AddComponent<AppSavedData>();
        session = &state.AddComponent<SessionData>();
        theme.appSavedData = saved;
        saved->emailURL = server.Url("/form");
        session->userLocation = {32.65f, -16.91f};
        auto& firebase =
            scene.Root().CreateChild("FirebaseControler").AddComponent<FirebaseControler>();
        firebase.appSavedData = saved;
        firebase.sessionData = session;
        auto& loader = scene.Root().CreateChild("GetOnlineData").AddComponent<GetOnlineData>();
        loader.appSavedData = saved;
        loader.sessionData = session;
        manager = &scene.Root().CreateChild("MenuManager").AddComponent<MenuManager>();
        firebase.menuManager = manager;
        manager->startingScreen = &emergencyLink;
        scene.RunFrames(2);
    }

    void AddTranslations() {
        auto node = Node::Create(scene, "Translate");
        auto& table = node->AddComponent<Translate>();
        std::ifstream file(HALDEN_SOURCE_DIR "/assets/translations.csv");
        table.translationFile = std::string(std::istreambuf_iterator<char>(file), {});
        table.appLanguages = {DeviceLanguage::Portuguese, DeviceLanguage::English,
                              DeviceLanguage::French, DeviceLanguage::German};
        preferences.SetInt("Language", static_cast<int>(DeviceLanguage::Portuguese));
        scene.Root().AddChild(std::move(node));
    }

    EmergencyMenu& BuildScreen(Node& root) {
        root.AddComponent<engine::Canvas>();
        auto& screen = root.AddComponent<EmergencyMenu>();
        screen.appSavedData = saved;
        screen.appImageAndColors = &theme;
        screen.areaMenu = &root.CreateChild("Area");
        screen.headerLabel =
            &screen.areaMenu->CreateChild("HeaderLabel").AddComponent<engine::Text>();
        screen.footerLabel =
            &screen.areaMenu->CreateChild("FooterLabel").AddComponent<engine::Text>();
        for (int i = 0; i < 4; ++i) {
            screen.areaMenu->CreateChild("EmergencyButton_" + std::to_string(i))
                .AddComponent<engine::Button>()
                .onClick.AddListener([&screen, i] { screen.Press_EmergencyNumber(i); });
        }
        screen.createProfileButton = &screen.areaMenu->CreateChild("CreateProfileButton");
        screen.createProfileButton->AddComponent<engine::Button>().onClick.AddListener(
            [&screen] { screen.Press_CreateProfile(); });
        screen.footer = &BuildFooter(root, screen);
        Header& header = root.CreateChild("Header").AddComponent<Header>();
        header.appSavedData = saved;
        header.appImageAndColors = &theme;
        header.sessionData = session;
        header.footer = screen.footer;
        header.currentMenu = &screen;
        screen.header = &header;
        return screen;
    }

    Footer& BuildFooter(Node& root, Menu& screen) {
        Node& node = root.CreateChild("Footer");
        Footer& footer = node.AddComponent<Footer>();
        footer.sessionData = session;
        footer.currentMenu = &screen;
        using Tab = std::tuple<engine::Button * Footer::*, engine::CanvasGroup * Footer::*,
                               engine::Animation * Footer::*, const MenuLinker * Footer::*>;
        const std::array<Tab, 6> tabs = {{
            {&Footer::weatherButton, &Footer::weatherCanvas, &Footer::weatherAnimation,
             &Footer::weatherMenu},
            {&Footer::occasionButton, &Footer::occasionCanvas, &Footer::occasionAnimation,
             &Footer::occasionMenu},
            {&Footer::notificationButton, &Footer::notificationCanvas,
             &Footer::notificationAnimation, &Footer::notificationMenu},
            {&Footer::contactButton, &Footer::contactCanvas, &Footer::contactAnimation,
             &Footer::contactsMenu},
            {&Footer::bookButton, &Footer::bookCanvas, &Footer::bookAnimation, &Footer::bookMenu},
            {&Footer::userProfileButton, &Footer::userProfileCanvas, &Footer::userProfileAnimation,
             &Footer::profileMenu},
        }};
        for (size_t i = 0; i < tabs.size(); ++i) {
            const auto& [button, canvas, animation, linker] = tabs[i];
            Node& tab = node.CreateChild("Tab" + std::to_string(i + 1));
            footer.*button = &tab.AddComponent<engine::Button>();
            Node& highlight = tab.CreateChild("Highlight");
            footer.*animation =
                &test::ScreenParts::FadingPanel(highlight, 0, "ShowNoEvent", "HideNoEvent");
            footer.*canvas = highlight.GetComponent<engine::CanvasGroup>();
            footer.*linker = i == 5 ? &profileLink : &tabLink;
        }
        footer.fixBackground = &test::ScreenParts::Cover(root, 1);  // every screen opens covered
        return footer;
    }

    EmergencyMenu& Screen() const {
        return *dynamic_cast<EmergencyMenu*>(manager->GetCurrentShowingMenu());
    }
    Node& Part(const std::string& path) const { return *Screen().GetNode().Find(path); }
    float CoverAlpha() const { return Screen().footer->fixBackground->canvasGroup->Alpha(); }

    void RunUntilForms(size_t count) {
        test::NetworkFrames::RunUntil(scene, http, [&] { return formSink.Count() >= count; });
    }
};

TEST_F(EmergencyMenuTest, EachButtonReportsItsKindSendsTheFormAndDials112) {
    const std::array<std::string, 4> kinds = {"Incêndio", "Ambulância", "Caminhadas", "Geral"};
    StartApp();
    scene.RunFor(0.5);  // buttons answer once the layout has settled
    saved->userForm.userName = "Ana";
    for (int i = 0; i < 4; ++i) {
        analytics.events.clear();
        device.openedUrls.clear();
        Part("Area/EmergencyButton_" + std::to_string(i)).GetComponent<engine::Button>()->Click();
        EXPECT_EQ(analytics.events, (std::vector<platform::AnalyticsEvent>{
                                        {"APP_Menu", "EmergencyNumber", "B_" + kinds[i]}}));
        EXPECT_EQ(device.openedUrls, std::vector<std::string>{"tel://112"}) << "button " << i;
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
        EXPECT_EQ(form[11].second, "32.65,-16.91");
    }
}

TEST_F(EmergencyMenuTest, ArgumentsOutsideTheThreeKindsAreTheGeneralEmergency) {
    StartApp();
    for (int i : {-1, 3, 17}) {
        analytics.events.clear();
        Screen().Press_EmergencyNumber(i);
        ASSERT_EQ(analytics.events.size(), 1u);
        EXPECT_EQ(analytics.events[0].value, "B_Geral") << i;
    }
    RunUntilForms(3);
    for (const Form& form : formSink.Forms()) {
        EXPECT_EQ(form[0].second, "Geral");
    }
}

TEST_F(EmergencyMenuTest, CreateProfileButtonShowsOnlyWithoutAProfile) {
    StartApp();
    EXPECT_TRUE(Part("Area/CreateProfileButton").ActiveSelf());
    saved->userForm.userName = "Ana";
    scene.RunFor(0.5);
    EXPECT_TRUE(Part("Area/CreateProfileButton").ActiveSelf()) << "decided when the screen starts";

    manager->ResetStack();
    manager->OpenMenu(emergencyLink);
    scene.RunFrames(2);
    EXPECT_FALSE(Part("Area/CreateProfileButton").ActiveSelf());
}

TEST_F(EmergencyMenuTest, CreateProfileLeadsToTheProfileScreenThroughTheFooter) {
    StartApp();
    scene.RunFor(0.5);
    analytics.events.clear();
    Part("Area/CreateProfileButton").GetComponent<engine::Button>()->Click();
    EXPECT_EQ(analytics.events,
              (std::vector<platform::AnalyticsEvent>{{"APP_UI", "Footer", "B_ProfileMenu"}}));
    scene.RunFor(0.6);
    EXPECT_NE(dynamic_cast<ProfileStandIn*>(manager->GetCurrentShowingMenu()), nullptr);
    EXPECT_EQ(session->footerMenu, API::FooterMenu::ProfileMenu);
}

TEST_F(EmergencyMenuTest, BackChangesNothing) {
    StartApp();
    scene.RunFor(0.5);
    EmergencyMenu& before = Screen();
    scene.GetInput().QueueKeyDown(engine::Key::Escape);
    scene.RunFrames(2);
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
    EXPECT_NE(Screen().headerLabel->GetText(), "EMERGENCY_MENU_EMEGENCY_TC");
    EXPECT_EQ(Screen().footerLabel->GetText().rfind("<size=68>", 0), 0u)
        << Screen().footerLabel->GetText();
}

TEST_F(EmergencyMenuTest, TextsWithoutATranslationStayEmpty) {
    StartApp(false);
    EXPECT_EQ(Screen().headerLabel->GetText(), "");
    EXPECT_EQ(Screen().footerLabel->GetText(), "");
}

TEST_F(EmergencyMenuTest, LanguageChangeRedrawsBothTextsBehindTheCover) {
    StartApp();
    scene.RunFor(0.8);
    ASSERT_FLOAT_EQ(CoverAlpha(), 0) << "the layout has settled";
    const std::string portuguese = Screen().headerLabel->GetText();
    const std::string portugueseNote = Screen().footerLabel->GetText();

    Translate::instance->SetLanguage(DeviceLanguage::English);
    ASSERT_TRUE(Screen().header->reloadLanguage) << "the screen registered its language action";
    Screen().header->reloadLanguage();
    scene.RunFor(0.4);
    EXPECT_EQ(Screen().headerLabel->GetText(), portuguese) << "not redrawn before the cover is up";
    scene.RunFor(0.15);
    EXPECT_FLOAT_EQ(CoverAlpha(), 1);
    EXPECT_EQ(Screen().headerLabel->GetText(), Translate::This("EMERGENCY_MENU_EMEGENCY_TC"));
    EXPECT_NE(Screen().headerLabel->GetText(), portuguese);
    EXPECT_NE(Screen().footerLabel->GetText(), portugueseNote);

    scene.RunFor(0.9);
    EXPECT_FLOAT_EQ(CoverAlpha(), 0) << "the cover fades out once the layout settles again";
    EXPECT_TRUE(Screen().footer->userProfileButton->IsInteractableInHierarchy());
}

}  // namespace
}  // namespace halden
