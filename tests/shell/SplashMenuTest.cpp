// The start-up screen, on the tree the app's own template builds, against a
// loopback content server: the permission question, the download, the
// pop-ups of a failed download, the first screen chosen by a notification,
// the first-run defaults and the SOS button.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "data/AppSavedData.h"
#include "data/GetOnlineData.h"
#include "data/SessionData.h"
#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "platform/CurlHttp.h"
#include "platform/DesktopStorage.h"
#include "platform/Services.h"
#include "scene/Linkers.h"
#include "scene/SceneContext.h"
#include "scene/SplashMenuTemplate.h"
#include "shell/AppImageAndColors.h"
#include "shell/MenuLinker.h"
#include "shell/MenuManager.h"
#include "shell/PopUp.h"
#include "shell/SplashMenu.h"
#include "shell/UIData.h"
#include "support/FormSink.h"
#include "support/LoopbackServer.h"
#include "support/MemoryPreferences.h"
#include "support/NetworkFrames.h"
#include "support/PopUpTemplate.h"
#include "support/RecordingDevice.h"
#include "support/RecordingPermissions.h"
#include "support/ScopedVariable.h"
#include "support/ScreenParts.h"
#include "support/TemporaryFolder.h"
#include "text/Translate.h"

namespace halden {
namespace {

using engine::Node;

// Drives the app's own start-up screen frame by frame and checks what ends up on top of the menu
// stack. The fixture supplies in-memory or recording services, serves the content document from a
// loopback server and puts empty screens where the app's next screens would open. A test first
// sets the saved data, permissions and web host, then calls StartApp, and moves time on with
// RunFor or RunUntil. The web host points at a closed port from the outset, so a download fails
// unless Online was called before it began. Results are read from the stack, the saved and session
// data, and the recorded device calls.
const std::string kSegment = "abcdefghijk";
// Compared as the whole permission string, so asking for a different precision of location would
// fail the test.
const std::string kFineLocation = "android.permission.ACCESS_FINE_LOCATION";

// The three screens the start-up screen may hand over to.
class EmergencyStandIn : public Menu {};
// The types are empty but distinct, because Shows and typeid tell the screens apart by dynamic
// type alone.
class WarningStandIn : public Menu {};
class NotificationStandIn : public Menu {};

// Member order matters here: members are destroyed in reverse order, so the scene and its
// components go before the server, and the server before the services that were put in place for
// the run.
class SplashMenuTest : public ::testing::Test {
  protected:
    test::TemporaryFolder folder;
    platform::DesktopStorage storage{folder.Path()};
    platform::CurlHttp http;
    test::MemoryPreferences preferences;
    test::RecordingDevice device;
    test::RecordingPermissions permissions;
    // Holds the addresses of the members above, so it has to be declared after them; that way it
    // also ends before they do.
    platform::ServicesScope services{{.http = &http,
                                      .storage = &storage,
                                      .preferences = &preferences,
                                      .device = &device,
                                      .permissions = &permissions}};
    test::LoopbackServer server;
    test::ScopedVariable webHost{"HALDEN_WEB_HOST", "http://127.0.0.1:1"};  // nothing listens there
    // Has to match the path the constructor registers on the server, which is built from the same
    // constant.
    test::ScopedVariable accessSegment{"HALDEN_ACCESS_SEGMENT", kSegment};

    test::FormSink formSink{server, "/form"};
    // A gate that holds the content download.
    std::mutex mutex;
    // The download handler waits on this in the server's thread; Release signals it.
    std::condition_variable released;
    // Read by the handler under the mutex. Set it before the download begins, and under the lock
    // once requests may be running.
    bool holdDownload = false;

    engine::Scene scene;
    AppImageAndColors theme;
    UIData skin;
    // Owned by its node in the scene, like session and manager; these pointers only borrow.
    AppSavedData* saved = nullptr;
    SessionData* session = nullptr;
    // The screens the start-up screen hands over to are stand-ins; the
    // start-up screen itself is the app's own.
    Linkers linkers = StandIns();
    // Null until StartSplash has run, so Splash, Top, Shows and ShownPopUp may be called only
    // after it.
    MenuManager* manager = nullptr;
    // Optional because it is made from the manager, which does not exist before StartSplash.
    std::optional<SceneContext> context;

    SplashMenuTest() {
        // Off by default, so that only the tests which switch it on deal with a permission
        // question.
        permissions.runsOnAndroid = false;
        // Each entry is a base size and the step added per text level: a title at level 2 is 60 +
        // 2 * 8 = 76.
        theme.textSizes = {{API::TextType::Title, 60, 8}, {API::TextType::Text, 36, 4}};
        // The server closes a connection after one request, so a repeated download connects anew.
        server.Server().set_keep_alive_max_count(1);
        server.Server().Get("/app/" + kSegment + "/Get_AllData.php",
                            [this](const httplib::Request&, httplib::Response& response) {
                                std::unique_lock lock(mutex);
                                // Returns at once while the gate is open. While it waits the mutex
                                // is released, which is what lets Release take it and change the
                                // flag.
                                released.wait(lock, [this] { return !holdDownload; });
                                response.set_content(Document(), "application/json");
                            });
        server.Start();
        // Polls the transfers as part of the frames, so RunFrames and RunFor drive a download too,
        // not just RunUntil.
        scene.AddFrameHook([this] { http.Poll(); });
        saved = &scene.Root().CreateChild("AppSavedData").AddComponent<AppSavedData>();
        session = &scene.Root().CreateChild("SessionData").AddComponent<SessionData>();
        theme.appSavedData = saved;
    }

    // A test may end with the gate still shut, as the SOS test does. This body runs before any
    // member is destroyed, so the waiting handler can finish and the server can stop.
    ~SplashMenuTest() override { Release(); }

    // The smallest content the tests need. Its emailURL doubles as the mark of a finished
    // download: once saved->emailURL holds it, the content was taken over.
    std::string Document() const {
        return R"({"emailURL":")" + server.Url("/form") + R"(","Notifications":[]})";
    }

    // Leaves out splashMenu, whose template needs a SceneContext and therefore waits for
    // StartSplash. It is static because it initialises a member while the fixture is still being
    // built.
    static Linkers StandIns() {
        Linkers stand;
        stand.popUp.Constructor(test::PopUpTemplate());
        stand.emergencyMenu.Constructor(test::ScreenParts::Bare<EmergencyStandIn>("EmergencyMenu"));
        stand.warningMenu.Constructor(test::ScreenParts::Bare<WarningStandIn>("WarningMenu"));
        stand.notificationMenu.Constructor(
            test::ScreenParts::Bare<NotificationStandIn>("NotificationMenu"));
        return stand;
    }

    // The loader and the stack come to life; the start-up screen starts.
    void StartApp() {
        // The loader gets its two data components before the first frame runs, so nothing in those
        // frames meets it half set up.
        auto& loader = scene.Root().CreateChild("GetOnlineData").AddComponent<GetOnlineData>();
        loader.appSavedData = saved;
        loader.sessionData = session;
        StartSplash();
    }
    // The stack comes to life with the app's start-up screen as its first.
    void StartSplash() {
        // The steps depend on each other: the context refers to the manager, the template is made
        // from the context, and the manager needs its first screen before a frame runs.
        manager = &scene.Root().CreateChild("MenuManager").AddComponent<MenuManager>();
        context.emplace(SceneContext{*saved, *session, theme, skin, linkers, *manager});
        linkers.splashMenu.Constructor(SplashMenuTemplate::Make(*context));
        manager->startingScreen = &linkers.splashMenu;
        // After these two frames the start-up screen lies at the bottom of the stack, which is
        // where Splash looks for it.
        scene.RunFrames(2);
    }

    // May be called in the middle of a test too: the host is looked up for each download, so the
    // next repeat reaches the server.
    void Online() { webHost.Set("http://127.0.0.1:" + std::to_string(server.Port())); }
    void Release() {
        {
            // The flag changes under the lock so that the handler cannot read the old value and
            // then miss the signal.
            std::lock_guard lock(mutex);
            holdDownload = false;
        }
        // Sent after the lock is given up, so a woken handler can take the mutex straight away.
        released.notify_all();
    }

    // For waits that depend on real transfers, whose length in frames is not known beforehand;
    // fixed delays of the screen itself use RunFor.
    void RunUntil(const std::function<bool()>& done) {
        test::NetworkFrames::RunUntil(scene, http, done);
    }

    // Valid only while the start-up screen is the lowest on the stack. On an empty stack at(0)
    // throws.
    SplashMenu& Splash() const { return *dynamic_cast<SplashMenu*>(manager->menuStack.at(0)); }
    Menu* Top() const { return manager->GetCurrentShowingMenu(); }
    template <class T>
    bool Shows() const {
        // Also false when nothing is shown, since dynamic_cast of a null pointer gives null.
        return dynamic_cast<T*>(Top()) != nullptr;
    }
    // Null while something other than a pop-up is on top, which makes it usable as a RunUntil
    // condition.
    PopUp* ShownPopUp() const { return dynamic_cast<PopUp*>(Top()); }
    void Back() {
        // Escape plays the part of the back key. The press is only queued here and takes effect in
        // the frames that follow.
        scene.GetInput().QueueKeyDown(engine::Key::Escape);
        scene.RunFrames(2);
    }
};

TEST_F(SplashMenuTest, AsksForTheLocationHalfASecondAfterItsStart) {
    permissions.runsOnAndroid = true;
    permissions.answerOnRequest = true;
    StartApp();
    EXPECT_EQ(scene.TargetFrameRate(), 60);
    // The checks bracket the half second: nothing after 0.4 s, the question after 0.6 s in all.
    // The gap leaves room for the two frames StartApp has already run.
    scene.RunFor(0.4);
    EXPECT_TRUE(permissions.requests.empty());
    scene.RunFor(0.2);
    EXPECT_EQ(permissions.requests, std::vector<std::string>{kFineLocation});
}

TEST_F(SplashMenuTest, TitleReceivesTheTitleSizeOfTheUsersTextLevel) {
    // The text holds a {0} so that the size worked out for the title becomes visible in the label:
    // 60 + 2 * 8 gives 76.
    auto& table = scene.Root().CreateChild("Translate").AddComponent<Translate>();
    table.appLanguages = {DeviceLanguage::Portuguese};
    table.activeLanguage = DeviceLanguage::Portuguese;
    table.translations[{"SPLASH_MENU_TEXT", DeviceLanguage::Portuguese}] =
        "<size={0}>Halden</size>";
    saved->fontSize = 2;
    StartApp();
    EXPECT_EQ(Splash().splashLabel->GetText(), "<size=76>Halden</size>")
        << "the title's base size and two steps of the user's level";
}

TEST_F(SplashMenuTest, AStoredLanguageTheAppDoesNotSpeakCountsAsNone) {
    struct Case {
        const char* name;
        int stored;  // the data file's language number
        const char* locale;
        DeviceLanguage started;
    };
    // Languages 21 and 99 are not among the four the table offers, so the device's locale decides.
    // Czech is not offered either and ends in English. In the last row the stored French is
    // offered and wins over the German device.
    const std::vector<Case> cases = {
        {"Italian file, German device", 21, "de_DE.UTF-8", DeviceLanguage::German},
        {"Italian file, Czech device", 21, "cs_CZ.UTF-8", DeviceLanguage::English},
        {"unknown number", 99, "fr_FR.UTF-8", DeviceLanguage::French},
        {"French file", 14, "de_DE.UTF-8", DeviceLanguage::French},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts in a scene of its own, since the language settled by one start would
        // otherwise carry over to the next.
        engine::Scene run;
        test::MemoryPreferences fresh;
        // Copies the services in force and swaps just the preferences, so a "Language" written by
        // an earlier case is not found. The scope ends with the loop's round and the fixture's set
        // applies again.
        platform::ServiceSet set = platform::Services::Current();
        set.preferences = &fresh;
        platform::ServicesScope scope(set);
        device.locale = c.locale;
        auto& saved = run.Root().CreateChild("AppSavedData").AddComponent<AppSavedData>();
        saved.language = static_cast<DeviceLanguage>(c.stored);
        // Built outside the tree and added further down, so that the file and the list of
        // languages are in place when the component joins the scene.
        auto translateNode = Node::Create(run, "Translate");
        auto& table = translateNode->AddComponent<Translate>();
        table.translationFile =
            "KEY;Portuguese;English;French;German\nHELLO;Olá;Hello;Bonjour;Hallo";
        table.appLanguages = {DeviceLanguage::Portuguese, DeviceLanguage::English,
                              DeviceLanguage::French, DeviceLanguage::German};
        run.Root().AddChild(std::move(translateNode));
        AppImageAndColors colours;
        colours.appSavedData = &saved;
        colours.textSizes = theme.textSizes;
        auto& stack = run.Root().CreateChild("MenuManager").AddComponent<MenuManager>();
        const SceneContext runContext{saved, *session, colours, skin, linkers, stack};
        // A linker local to the round, because the fixture's own splashMenu would be tied to the
        // fixture's scene and manager.
        MenuLinker start{"SplashMenu", SplashMenuTemplate::Make(runContext)};
        stack.startingScreen = &start;
        run.RunFrames(2);
        EXPECT_EQ(table.activeLanguage, c.started);
        // For the German start this compares with "Hallo"; a table that never loaded would show
        // HELLO itself.
        EXPECT_EQ(Translate::This("HELLO"), table.translations.at({"HELLO", c.started}))
            << "the texts are translated, not shown as keys";
        // The settled language has to reach both stores, the preferences and the saved data, or
        // the unusable number would be met again at the next start.
        EXPECT_EQ(fresh.GetInt("Language"), static_cast<int>(c.started));
        EXPECT_EQ(saved.language, c.started);
    }
}

TEST_F(SplashMenuTest, FirstStartWithoutNetworkOffersOnlyRepeatAndRepeatLoadsAgain) {
    StartApp();
    // Nothing listens on the web host, so the download fails by itself and brings up the error.
    RunUntil([this] { return ShownPopUp() != nullptr; });
    PopUp* error = ShownPopUp();
    EXPECT_EQ(error->description->GetText(), "MESSAGE_SERVER_ERROR");
    EXPECT_EQ(error->icon->GetSprite()->name, "ServerErrorIcon");
    EXPECT_TRUE(error->centerButton->GetNode().ActiveSelf());
    EXPECT_EQ(error->centerButtonText->GetText(), "REPEAT");
    EXPECT_FALSE(error->leftButton->GetNode().ActiveSelf());
    EXPECT_TRUE(error->backCloses);
    EXPECT_FALSE(Splash().loading->IsPlaying());

    // The host changes before the click, because the click starts the new download.
    Online();
    error->centerButton->Click();
    // Checked without running a frame in between, so the removal has to happen inside the click.
    EXPECT_EQ(manager->menuStack.size(), 1u) << "the pop-up is removed at once";
    EXPECT_TRUE(Splash().loading->IsPlaying("Loading"));
    RunUntil([this] { return Shows<EmergencyStandIn>(); });
    // The address comes from the server's document, which shows that the repeat really loaded the
    // content.
    EXPECT_EQ(saved->emailURL, server.Url("/form"));
}

TEST_F(SplashMenuTest, FirstStartErrorClosedByBackLeavesARepeatThatDownloadsAgain) {
    StartApp();
    // Both references point into the start-up screen's tree and stay usable because that screen
    // remains on the stack throughout.
    const Node& loadingText = Splash().loadingText->GetNode();
    Node& repeat = *Splash().repeatButton;
    EXPECT_FALSE(loadingText.ActiveSelf()) << "no download runs before the permission question";
    // Steps one frame at a time to stop while the download is still running; a longer step could
    // pass straight to its failure. The limit of two seconds ends the loop if the animation never
    // plays.
    while (!Splash().loading->IsPlaying() && scene.Time() < 2) {
        scene.RunFrames(1);
    }
    EXPECT_TRUE(loadingText.ActiveSelf()) << "the download runs";
    EXPECT_FALSE(repeat.ActiveSelf());
    RunUntil([this] { return ShownPopUp() != nullptr; });
    EXPECT_FALSE(loadingText.ActiveSelf());
    EXPECT_FALSE(repeat.ActiveSelf()) << "the pop-up offers the repeat itself";

    Back();
    // A whole second shows that the closed pop-up stays away and that no new download starts on
    // its own.
    scene.RunFor(1);
    EXPECT_EQ(Top(), &Splash()) << "back closes the first-start pop-up";
    EXPECT_TRUE(repeat.ActiveSelf());
    EXPECT_FALSE(Splash().loading->GetNode().ActiveSelf()) << "no stopped animation is left";

    Online();
    repeat.GetComponent<engine::Button>()->Click();
    // These four are checked straight after the click: the change from repeat button to loading
    // display must not wait for a frame.
    EXPECT_FALSE(repeat.ActiveSelf());
    EXPECT_TRUE(loadingText.ActiveSelf());
    EXPECT_TRUE(Splash().loading->GetNode().ActiveSelf());
    EXPECT_TRUE(Splash().loading->IsPlaying("Loading"));
    RunUntil([this] { return Shows<EmergencyStandIn>(); });
}

TEST_F(SplashMenuTest, LaterStartWithoutNetworkContinuesWithTheStoredContent) {
    // This flag is what marks a later start: it makes the error offer to go on with the stored
    // content.
    saved->userForm.firstTimeV2 = true;
    saved->emailURL = "http://stored.example/form";
    API::Contacts stored;
    stored.contactName = "Bombeiros de Harbourton";
    saved->contacts = {stored};
    StartApp();
    RunUntil([this] { return ShownPopUp() != nullptr; });
    PopUp* error = ShownPopUp();
    EXPECT_EQ(error->description->GetText(), "MESSAGE_SERVER_ERROR_WITH_DATA");
    EXPECT_EQ(error->icon->GetSprite()->name, "WarningIcon");
    EXPECT_EQ(error->leftButtonText->GetText(), "CONTINUE");
    EXPECT_EQ(error->rightButtonText->GetText(), "REPEAT");
    Back();
    EXPECT_EQ(ShownPopUp(), error) << "back does not close this one";

    error->leftButton->Click();
    scene.RunFor(0.6);  // the cover's "Show" clip
    EXPECT_TRUE(Shows<EmergencyStandIn>());
    EXPECT_TRUE(session->useLocalData);
    // The failed download must leave the stored address and contacts as they were.
    EXPECT_EQ(saved->emailURL, "http://stored.example/form");
    ASSERT_EQ(saved->contacts.size(), 1u);
    EXPECT_EQ(saved->contacts[0].contactName, "Bombeiros de Harbourton");
}

// A notification opened from the tray brings the start-up screen back over
// the warnings; its download fails, and two fingers press both buttons of the
// error in one frame: the repeat starts a download, and the continue opens the
// warnings again, which ends the start-up screen before that download does.
TEST_F(SplashMenuTest, ADownloadThatEndsAfterTheScreenWentCallsNothingOnIt) {
    // Replaces the plain warnings screen with one that resets the stack when it starts; that reset
    // is what removes the start-up screen in this test. It has to be in place before StartApp.
    linkers.warningMenu.Constructor(
        engine::Template<WarningStandIn>("WarningMenu", [](Node& root) -> WarningStandIn& {
            root.AddComponent<engine::Canvas>();
            auto& warnings = root.AddComponent<WarningStandIn>();
            warnings.resetMenuStackOnStart = true;  // as every main screen
            return warnings;
        }));
    // Makes both the first start and the later continue lead to the warnings screen.
    session->firebaseMenus = API::FirebaseMenus::Meteorologia;
    Online();
    StartApp();
    RunUntil([this] { return Shows<WarningStandIn>(); });
    webHost.Set("http://127.0.0.1:1");
    // Opens a second start-up screen above the warnings, whose download fails because the host was
    // just pointed at the closed port again.
    manager->OpenMenu(linkers.splashMenu);
    RunUntil([this] { return ShownPopUp() != nullptr; });
    PopUp* error = ShownPopUp();
    // The repeat is to reach the server but get no answer yet, so the host is restored and the
    // gate shut before the click.
    Online();
    {
        std::lock_guard lock(mutex);
        holdDownload = true;
    }
    // The order counts, and no frame runs between the two clicks: the download must have begun
    // before the screen that started it is taken away.
    error->rightButton->Click();
    error->leftButton->Click();
    scene.RunFor(0.6);  // the cover's "Show" clip
    ASSERT_TRUE(Shows<WarningStandIn>());
    ASSERT_EQ(manager->menuStack.size(), 1u) << "the start-up screen went";

    Release();
    // Cleared before another frame runs, so that a filled address can only mean the late download
    // has been stored.
    saved->emailURL.clear();
    RunUntil([this] { return !saved->emailURL.empty(); });
    // Leaves a second in which a late call from the download could still open a screen or a
    // pop-up.
    scene.RunFor(1);
    EXPECT_TRUE(Shows<WarningStandIn>());
    EXPECT_EQ(manager->menuStack.size(), 1u);
}

TEST_F(SplashMenuTest, ANotificationChoosesTheFirstScreen) {
    struct Case {
        API::FirebaseMenus opened;
        std::type_index shown;
    };
    const std::vector<Case> cases = {
        {API::FirebaseMenus::Normal, typeid(EmergencyStandIn)},
        {API::FirebaseMenus::Meteorologia, typeid(WarningStandIn)},
        {API::FirebaseMenus::Personalizada, typeid(NotificationStandIn)},
    };
    StartApp();
    // One start-up screen serves all three rounds. The opened screens do not reset the stack, so
    // it stays at the bottom and Splash keeps finding it.
    for (const Case& c : cases) {
        session->firebaseMenus = c.opened;
        // Set anew in each round, so that the check for none proves this call cleared it.
        session->oldFooterMenu = API::FooterMenu::ContactsMenu;
        Splash().Go_To_Menu();
        EXPECT_EQ(std::type_index(typeid(*Top())), c.shown) << NameOf(c.opened);
        EXPECT_EQ(session->oldFooterMenu, API::FooterMenu::none);
    }
}

TEST_F(SplashMenuTest, AScreenThisBuildLacksFallsBackToTheEmergencyScreen) {
    struct Case {
        API::FirebaseMenus opened;
        // A reference to the fixture's own linker, so that assigning to it changes what the
        // start-up screen will open.
        MenuLinker& lacking;
    };
    const std::vector<Case> cases = {
        {API::FirebaseMenus::Meteorologia, linkers.warningMenu},
        {API::FirebaseMenus::Personalizada, linkers.notificationMenu},
    };
    std::vector<std::string> warnings;
    engine::LogSubscription log([&](engine::LogLevel level, const std::string& text) {
        if (level == engine::LogLevel::Warning) {
            warnings.push_back(text);
        }
    });
    StartApp();
    for (const Case& c : cases) {
        // A linker made from a name alone has no template, which is how a screen missing from a
        // build looks. The name stays because the warning quotes it.
        c.lacking = MenuLinker(c.lacking.Name());
        // Drops the warnings of the start and of the previous round; the comparison below expects
        // exactly one.
        warnings.clear();
        session->firebaseMenus = c.opened;
        Splash().Go_To_Menu();
        EXPECT_TRUE(Shows<EmergencyStandIn>()) << NameOf(c.opened);
        EXPECT_EQ(warnings,
                  std::vector<std::string>{c.lacking.Name() + " is not part of this build; opening "
                                                              "EmergencyMenu instead"});
    }
}

TEST_F(SplashMenuTest, WeatherNotificationStartOpensTheWarningsScreenAfterTheDownload) {
    Online();
    session->firebaseMenus = API::FirebaseMenus::Meteorologia;
    StartApp();
    // Waits for whatever opens above the start-up screen, so a wrong screen fails the check below
    // instead of running into the wait's limit.
    RunUntil([this] { return manager->menuStack.size() > 1; });
    EXPECT_TRUE(Shows<WarningStandIn>());
}

TEST_F(SplashMenuTest, FirstSuccessfulStartTurnsEveryAlertOnAndRecordsTheRefusal) {
    permissions.runsOnAndroid = true;
    // With the request refused, an explanation pop-up comes before the download and has to be
    // skipped.
    permissions.answerOnRequest = false;
    Online();
    std::vector<std::string> lines;
    engine::LogSubscription log(
        [&](engine::LogLevel, const std::string& text) { lines.push_back(text); });
    StartApp();
    RunUntil([this] { return ShownPopUp() != nullptr; });  // the explanation of the refusal
    ShownPopUp()->leftButton->Click();                     // "SKIP"
    RunUntil([this] { return Shows<EmergencyStandIn>(); });
    const API::UserForm& form = saved->userForm;
    EXPECT_TRUE(form.firstTimeV2);
    EXPECT_TRUE(form.warningsOI && form.warningsNS && form.warningsUP && form.warningsSS);
    EXPECT_TRUE(session->rejectPermissionGPS);
    // The line is compared whole, spelling included.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "permitionsAndroid.Check_Permission(PermissionAndroid.Location) => False"),
              lines.end());

    // A restart without network must know that content is stored.
    saved->Flush();
    // Decodes the file itself instead of asking the component, since the file is what the next
    // start will have. The flush before it makes sure the data was written.
    const std::optional<StoredAppData> stored = AppSavedData::DecodeDataFile(
        storage.ReadFile(saved->dataFullPath, AppSavedData::kMaxFileBytes).value_or(""));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->userForm.firstTimeV2);
    EXPECT_TRUE(stored->userForm.warningsOI && stored->userForm.warningsSS);
}

TEST_F(SplashMenuTest, LaterStartLeavesTheAlertsAsTheUserSetThem) {
    saved->userForm.firstTimeV2 = true;
    // One alert on and three off: switching all on or all off would both be noticed.
    saved->userForm.warningsNS = true;
    permissions.runsOnAndroid = true;  // refused, but not on the first run
    Online();
    StartApp();
    RunUntil([this] { return ShownPopUp() != nullptr; });
    ShownPopUp()->leftButton->Click();
    RunUntil([this] { return Shows<EmergencyStandIn>(); });
    const API::UserForm& form = saved->userForm;
    EXPECT_FALSE(form.warningsOI || form.warningsUP || form.warningsSS);
    EXPECT_TRUE(form.warningsNS);
    // The same refusal as in the first-start test, but not recorded, because firstTimeV2 was
    // already set.
    EXPECT_FALSE(session->rejectPermissionGPS);
}

TEST_F(SplashMenuTest, SosWhileLoadingSendsTheFormAndDials112) {
    saved->userForm.firstTimeV2 = true;
    saved->userForm.userName = "Ana";
    Online();
    saved->emailURL = server.Url("/form");
    // Set before StartApp, while no request can be running; the download then hangs and the screen
    // stays in its loading state. The destructor opens the gate again.
    holdDownload = true;
    StartApp();
    // Long enough to pass the half second before the location question, after which the download
    // begins.
    scene.RunFor(0.7);
    ASSERT_TRUE(Splash().loading->IsPlaying("Loading"));

    Splash().Press_SOS();
    EXPECT_EQ(device.openedUrls, std::vector<std::string>{"tel://112"});
    // The call is recorded at once, while the form travels over the network and arrives some
    // frames later.
    RunUntil([this] { return formSink.Count() > 0; });
    const test::FormSink::Form form = formSink.Forms().at(0);
    EXPECT_EQ(test::FormSink::Value(form, "emergencyType"), "Geral");
    EXPECT_EQ(test::FormSink::Value(form, "userName"), "Ana");
}

TEST_F(SplashMenuTest, SosBeforeTheLoaderExistsStillDials112) {
    // Starts the stack without a GetOnlineData in the scene, so the call must not depend on the
    // loader.
    StartSplash();
    Splash().Press_SOS();
    EXPECT_EQ(device.openedUrls, std::vector<std::string>{"tel://112"});
}

TEST_F(SplashMenuTest, BackIsIgnored) {
    StartApp();
    // Pressed within the first frames, before a permission question or a failed download could put
    // a pop-up on top and take the key.
    Back();
    EXPECT_EQ(Top(), &Splash());
    EXPECT_TRUE(Splash().GetNode().ActiveSelf());
}

}  // namespace
}  // namespace halden
