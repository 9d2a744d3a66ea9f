// The header on stand-in main screens: what it shows at the start, the
// language flags, the update banner, back, reload, and the analytics label
// of every button.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#include "data/AppSavedData.h"
#include "data/FirebaseControler.h"
#include "data/GetOnlineData.h"
#include "data/SessionData.h"
#include "engine/Animation.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "platform/CurlHttp.h"
#include "shell/Header.h"
#include "shell/LoadingPopUp.h"
#include "shell/MenuManager.h"
#include "support/LoopbackServer.h"
#include "support/MainScreenFixture.h"
#include "text/Translate.h"

namespace halden::test {
namespace {

using Events = std::vector<platform::AnalyticsEvent>;

// Adds readers to the main-screen fixture that turn the header's flags and the theme's language
// list into plain vectors, so a test can compare a whole order in one step.
class HeaderTest : public MainScreenFixture {
  protected:
    // Starts the occurrences screen; `arrange` runs before its start step.
    Header& Started(const std::function<void()>& arrange = {}) {
        StartWith(occasionLink);
        // An empty std::function tests false, so tests with nothing to prepare call Started()
        // bare. When given, it runs before any frame, so what it writes to the session is in place
        // when the header first reads it.
        if (arrange) {
            arrange();
        }
        scene.RunFor(1);
        // Drops what the opening of the screen recorded; after this a test sees just the events of
        // its own presses.
        TakeEvents();
        return CurrentHeader();
    }

    // Reads the sprite names in the order of flagsImages. A flag without a sprite gives an empty
    // string, so the positions still line up with the language list.
    static std::vector<std::string> FlagNames(const Header& header) {
        std::vector<std::string> names;
        for (const engine::Image* flag : header.flagsImages) {
            names.push_back(flag->GetSprite() ? flag->GetSprite()->name : "");
        }
        return names;
    }

    // Returns a copy from front to back. Choosing a language reorders theme.languages itself, so
    // an order taken earlier stays fit for comparison.
    std::vector<DeviceLanguage> Order() const {
        std::vector<DeviceLanguage> order;
        for (const LanguageStruct& entry : theme.languages) {
            order.push_back(entry.language);
        }
        return order;
    }
};

// Sets an environment variable for the lifetime of the object.
class ScopedSetting {
  public:
    // The final 1 makes setenv replace a value that is already set. Only the pointer to the name
    // is kept, so the name must outlive the object, as a string literal does.
    ScopedSetting(const char* name, const char* value) : name_(name) { setenv(name, value, 1); }
    ~ScopedSetting() { unsetenv(name_); }
    // Not copyable, because the first copy to be destroyed would unset the variable while the
    // other is still in scope.
    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;

  private:
    const char* name_;
};

// One start case: the two session inputs and whether the banner is expected. The stored-content
// marker needs no field of its own, as it must equal useLocalData.
struct Markers {
    bool useLocalData;
    const char* serverVersion;
    bool banner;
};

class HeaderMarkersTest : public HeaderTest, public ::testing::WithParamInterface<Markers> {};

TEST_P(HeaderMarkersTest, StartShowsTheStoredContentMarkerAndTheUpdateBanner) {
    const Markers& m = GetParam();
    // The installed version is the same in each case; just the server's version varies.
    device.appVersion = "1.0.9";
    Header& header = Started([&] {
        session->useLocalData = m.useLocalData;
        session->SetAppVersion(m.serverVersion);
    });
    EXPECT_EQ(header.warningLocalDate->ActiveSelf(), m.useLocalData);
    EXPECT_EQ(header.updateWarning->ActiveSelf(), m.banner);
    if (m.banner) {
        EXPECT_EQ(header.updateWarningText->GetText(), Translate::This("UPDATEAPP"))
            << "the banner speaks the current language as soon as it shows";
        // The check above would also pass if the translation gave back the bare key on both sides,
        // so this rules the key out.
        EXPECT_NE(header.updateWarningText->GetText(), "UPDATEAPP");
    }
}

// "1.0.12" against the installed "1.0.9" must show the banner although a plain text comparison
// ranks it lower, since '1' sorts before '9'. An equal version and an empty one must not show it.
INSTANTIATE_TEST_SUITE_P(Session, HeaderMarkersTest,
                         ::testing::Values(Markers{true, "1.0.12", true},
                                           Markers{false, "1.0.9", false}, Markers{true, "", false},
                                           Markers{false, "2.0", true},
                                           Markers{false, "1.1.0", true}),
                         [](const ::testing::TestParamInfo<Markers>& info) {
                             std::string version = info.param.serverVersion;
                             // Test names may not contain dots. "1.0.12" with stored data becomes
                             // StoredServer1012, and the empty version becomes StoredServerNone.
                             std::erase(version, '.');
                             return std::string(info.param.useLocalData ? "Stored" : "Fresh") +
                                    "Server" + (version.empty() ? "None" : version);
                         });

TEST_F(HeaderTest, FlagsShowTheLanguagesInTheirListOrder) {
    Header& header = Started();
    EXPECT_EQ(FlagNames(header), (std::vector<std::string>{"FlagPortuguese", "FlagEnglish",
                                                           "FlagFrench", "FlagGerman"}));
}

TEST_F(HeaderTest, ThirdFlagChoosesItsLanguageReportsItAndPutsItFirst) {
    Header& header = Started();
    StandInScreen& screen = Current();
    header.Press_SelectLanguage(0);  // open the list
    // Lets the opening animation end before the choice, so the LanguageUp checked below comes from
    // the choice.
    scene.RunFor(0.5);
    TakeEvents();

    header.Press_SelectLanguage(2);
    EXPECT_EQ(TakeEvents(), (Events{{"APP_UI", "Header", "L_French"}}));
    // Index 2 is French in Portuguese, English, French, German. It moves to the front, the two
    // before it shift back by one, and German keeps its place.
    EXPECT_EQ(Order(),
              (std::vector<DeviceLanguage>{DeviceLanguage::French, DeviceLanguage::Portuguese,
                                           DeviceLanguage::English, DeviceLanguage::German}));
    EXPECT_EQ(saved->language, DeviceLanguage::French) << "the choice is saved";
    EXPECT_TRUE(header.laguageAnimation->IsPlaying("LanguageUp"));
    EXPECT_FALSE(header.safeZoneLanguage->Interactable());
    EXPECT_FALSE(header.safeZoneLanguage->BlocksRaycasts());
    EXPECT_TRUE(firebase->IsInvoking("RegisterFR")) << "the language topics follow";
    // rfind from position 0 can match only at the very start, so 0 means the text begins with
    // these words.
    EXPECT_EQ(header.updateWarningText->GetText().rfind("Une nouvelle version", 0), 0u)
        << header.updateWarningText->GetText();
    EXPECT_EQ(screen.languageReloads, 1);

    // The flags follow the new order, so each still chooses what it shows.
    EXPECT_EQ(FlagNames(header), (std::vector<std::string>{"FlagFrench", "FlagPortuguese",
                                                           "FlagEnglish", "FlagGerman"}));
    // The same index now means English, because the order is French, Portuguese, English, German.
    // The list is closed at this point, yet the press still chooses.
    header.Press_SelectLanguage(2);
    EXPECT_EQ(TakeEvents(), (Events{{"APP_UI", "Header", "L_English"}}));
    EXPECT_EQ(theme.languages.front().language, DeviceLanguage::English);
}

TEST_F(HeaderTest, CurrentFlagTwiceOpensAndClosesTheListWithoutChangingTheLanguage) {
    Header& header = Started();
    const auto before = Order();

    // Index 0 is the current language, so pressing it toggles the list instead of choosing.
    header.Press_SelectLanguage(0);
    EXPECT_TRUE(header.laguageAnimation->IsPlaying("LanguageDown"));
    // Input is switched in the press itself, before a frame runs, while the alpha reaches its end
    // value only with the animation. That is why the alpha is checked half a second later.
    EXPECT_TRUE(header.safeZoneLanguage->Interactable());
    EXPECT_TRUE(header.safeZoneLanguage->BlocksRaycasts());
    scene.RunFor(0.5);
    EXPECT_FLOAT_EQ(header.safeZoneLanguage->Alpha(), 1);

    header.Press_SelectLanguage(0);
    EXPECT_TRUE(header.laguageAnimation->IsPlaying("LanguageUp"));
    EXPECT_FALSE(header.safeZoneLanguage->Interactable());
    EXPECT_FALSE(header.safeZoneLanguage->BlocksRaycasts());
    scene.RunFor(0.5);
    EXPECT_FLOAT_EQ(header.safeZoneLanguage->Alpha(), 0);

    EXPECT_EQ(Order(), before);
    EXPECT_TRUE(TakeEvents().empty()) << "opening the list chooses nothing";
    EXPECT_EQ(Current().languageReloads, 0);
}

TEST_F(HeaderTest, UpdateBannerOpensTheStorePageOfThePackageFromTheSettings) {
    // Both variables are set before the screen starts and stay set until the test ends, so it does
    // not matter when the header reads them.
    ScopedSetting store("HALDEN_STORE_URL", "https://store.example/store/apps/details?id=");
    ScopedSetting package("HALDEN_PACKAGE_ID", "org.example.alerts");
    Header& header = Started();
    header.Press_UpdateApp();
    EXPECT_EQ(TakeEvents(), (Events{{"APP_UI", "Header", "B_UpdateApp"}}));
    EXPECT_EQ(device.openedUrls,
              (std::vector<std::string>{
                  "https://store.example/store/apps/details?id=org.example.alerts"}));
}

TEST_F(HeaderTest, PackageIdentifierCannotChangeTheStoreAddress) {
    ScopedSetting store("HALDEN_STORE_URL", "https://store.example/store/apps/details?id=");
    // Each character with a meaning in a query is percent-encoded: & becomes %26, = becomes %3D, #
    // becomes %23 and the space %20. Unencoded, & would begin another parameter and # would end
    // the query.
    ScopedSetting package("HALDEN_PACKAGE_ID", "a&b=c#d e");
    Started().Press_UpdateApp();
    EXPECT_EQ(device.openedUrls,
              (std::vector<std::string>{
                  "https://store.example/store/apps/details?id=a%26b%3Dc%23d%20e"}));
}

TEST_F(HeaderTest, BackRunsWhatTheScreenRegistered) {
    Header& header = Started();
    header.Press_OnBack();
    EXPECT_EQ(Current().backs, 1);
    EXPECT_EQ(TakeEvents(), (Events{{"APP_UI", "Header", "B_Back"}}));

    // With the callback cleared, the count must stay at the 1 of the first press, while the event
    // is still sent.
    header.Set_BackFunction(nullptr);
    header.Press_OnBack();
    EXPECT_EQ(Current().backs, 1) << "without a callback only the event is sent";
    EXPECT_EQ(TakeEvents(), (Events{{"APP_UI", "Header", "B_Back"}}));
}

// The header's reload against the real loader and libcurl: a closed port on
// loopback plays the network being down, a loopback server the service.
class HeaderReloadTest : public HeaderTest {
  protected:
    // Declared before withHttp: members are destroyed in reverse order, so the service scope that
    // points at this object ends first.
    platform::CurlHttp http;
    // Optional, because the scope can be built only once a test has put its service set together.
    std::optional<platform::ServicesScope> withHttp;
    LoopbackServer server;
    GetOnlineData* loader = nullptr;

    Header& StartedWithLoader(const std::string& contentUrl) {
        platform::ServiceSet set = platform::Services::Current();
        set.http = &http;
        withHttp.emplace(set);
        // Polls curl from the scene's frames, so a transfer moves on while the test steps the
        // scene.
        scene.AddFrameHook([this] { http.Poll(); });
        // Starts with the marker showing, so each test can tell whether the reload hid it.
        Header& header = Started([this] { session->useLocalData = true; });
        loader = &scene.Root().CreateChild("GetOnlineData").AddComponent<GetOnlineData>();
        // No frame runs between adding the loader and these assignments, so its wiring is complete
        // before the scene next steps.
        loader->appSavedData = saved;
        loader->sessionData = session;
        loader->allDataURL = contentUrl;
        return header;
    }

    // Asks by class, so no pointer to the pop-up is needed after it has been removed.
    bool LoadingShows() const { return manager->IsMenuEnabled(typeid(LoadingPopUp)); }

    // Steps frames, waiting on the network between them, until the loading
    // pop-up is gone; a few real seconds at most.
    void RunUntilLoaded() {
        // Measured on the real clock, since the network does not follow the scene's time. Running
        // out of time only ends the loop; the caller's check that the pop-up is gone then fails.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (LoadingShows() && std::chrono::steady_clock::now() < deadline) {
            // Waits up to 10 ms for the network, which keeps the loop from spinning through frames
            // while nothing arrives.
            http.WaitForActivity(0.01);
            scene.Tick(scene.FrameLength());
        }
        scene.RunFrames(2);
    }

    // A port nothing listens on: bound once to learn a free number, then closed.
    static int ClosedPort() {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        // The port stays 0 from the initialisation, which makes bind choose a free one;
        // getsockname then reads back which it was.
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        close(fd);
        // The port is stored in network byte order and must be converted before it goes into a
        // URL.
        return ntohs(address.sin_port);
    }
};

TEST_F(HeaderReloadTest, ServerDownOpensAndRemovesTheLoadingPopUpAndKeepsTheMarker) {
    Header& header = StartedWithLoader("http://127.0.0.1:" + std::to_string(ClosedPort()) +
                                       "/app/q7Hn2Lm9XaB/Get_AllData.php");
    // Without the marker showing here, finding it still shown at the end would prove nothing.
    ASSERT_TRUE(header.warningLocalDate->ActiveSelf());
    StandInScreen& screen = Current();

    header.Press_LoadOnlineData();
    EXPECT_EQ(TakeEvents(), (Events{{"APP_UI", "Header", "B_Reload"}}));
    EXPECT_TRUE(LoadingShows());

    RunUntilLoaded();
    EXPECT_FALSE(LoadingShows());
    EXPECT_EQ(manager->menuStack.size(), 1u) << "the pop-up is removed, not kept";
    EXPECT_EQ(&Current(), &screen);
    EXPECT_TRUE(screen.GetNode().ActiveSelf());
    EXPECT_TRUE(header.warningLocalDate->ActiveSelf()) << "the stored-content marker stays";
    EXPECT_TRUE(session->useLocalData);
    EXPECT_EQ(screen.reloads, 0) << "the screen keeps its content";
}

TEST_F(HeaderReloadTest, SuccessfulReloadHidesTheMarkerAndRedrawsTheScreen) {
    std::ifstream file(HALDEN_SOURCE_DIR "/assets/sample/Get_AllData.json");
    const std::string document(std::istreambuf_iterator<char>(file), {});
    // A file that cannot be opened reads as empty, so the test stops here instead of serving an
    // empty document.
    ASSERT_FALSE(document.empty());
    // The handler holds its own copy of the document, so its answer does not depend on the test's
    // local variable.
    server.Server().Get("/app/q7Hn2Lm9XaB/Get_AllData.php",
                        [document](const httplib::Request&, httplib::Response& response) {
                            response.set_content(document, "application/json");
                        });
    // One request per connection: the server closes it after the answer instead of holding it open
    // for another.
    server.Server().set_keep_alive_max_count(1);
    server.Start();
    Header& header = StartedWithLoader(server.Url("/app/q7Hn2Lm9XaB/Get_AllData.php"));
    StandInScreen& screen = Current();

    header.Press_LoadOnlineData();
    RunUntilLoaded();
    EXPECT_FALSE(LoadingShows());
    EXPECT_EQ(manager->menuStack.size(), 1u);
    EXPECT_FALSE(header.warningLocalDate->ActiveSelf());
    EXPECT_FALSE(session->useLocalData);
    EXPECT_EQ(screen.reloads, 1);
}

}  // namespace
}  // namespace halden::test
