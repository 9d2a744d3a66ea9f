// A scene with the app's state objects, theme, messaging service and screen
// stack, and templates of main screens that carry a header and a footer
// wired as the app's templates wire them. Services are the recording fakes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/Template.h"
#include "platform/DesktopStorage.h"
#include "platform/Services.h"
#include "shell/AppImageAndColors.h"
#include "shell/LoadingPopUp.h"
#include "shell/MenuLinker.h"
#include "shell/MenuManager.h"
#include "support/MemoryPreferences.h"
#include "support/RecordingAnalytics.h"
#include "support/RecordingDevice.h"
#include "support/RecordingMessaging.h"
#include "support/RecordingNotificationPermission.h"
#include "support/ScreenTemplate.h"
#include "support/StandInScreen.h"
#include "support/TemporaryFolder.h"

namespace halden {
class AppSavedData;
class FirebaseControler;
class Footer;
class Header;
class Menu;
class SessionData;
}  // namespace halden

namespace halden::test {

class MainScreenFixture : public ::testing::Test {
  protected:
    // Theme rhythm of the layout settling: the cover fades out at 0.25 s.
    static constexpr float kDelayTime = 0.05f;
    static constexpr int kRepeatTimes = 4;
    // Clip lengths of the templates.
    static constexpr float kCoverClip = 0.5f;
    static constexpr float kHighlightClip = 0.25f;

    TemporaryFolder folder;
    platform::DesktopStorage storage{folder / "data", folder / "cache"};
    MemoryPreferences preferences;
    RecordingDevice device;
    RecordingMessaging messaging;
    RecordingNotificationPermission permission;
    RecordingAnalytics analytics;
    platform::ServicesScope services{{.storage = &storage,
                                      .preferences = &preferences,
                                      .device = &device,
                                      .messaging = &messaging,
                                      .notificationPermission = &permission,
                                      .analytics = &analytics}};
    AppImageAndColors theme;
    MenuLinker weatherLink{"WarningMenu", MainScreen<WeatherScreen>("WarningMenu")};
    MenuLinker occasionLink{"OccasionMenu", MainScreen<OccasionScreen>("OccasionMenu")};
    MenuLinker notificationLink{"NotificationMenu",
                                MainScreen<NotificationScreen>("NotificationMenu")};
    MenuLinker contactsLink{"ContactsMenu", MainScreen<ContactsScreen>("ContactsMenu")};
    MenuLinker bookLink{"BookMenu", MainScreen<BookScreen>("BookMenu")};
    MenuLinker profileLink{"ProfileMenu", MainScreen<ProfileScreen>("ProfileMenu")};
    MenuLinker emergencyLink{"EmergencyMenu", MainScreen<EmergencyScreen>("EmergencyMenu")};
    MenuLinker haldenLink{"HaldenMenu", MainScreen<HaldenScreen>("HaldenMenu")};
    MenuLinker loadingLink{"LoadingPopUp", ScreenTemplate<LoadingPopUp>("LoadingPopUp")};
    engine::Scene scene;
    AppSavedData* saved = nullptr;
    SessionData* session = nullptr;
    FirebaseControler* firebase = nullptr;
    MenuManager* manager = nullptr;

    // Builds the scene with `first` as the starting screen and runs its
    // first frame (the screen starts in the next one).
    void StartWith(const MenuLinker& first);

    // Runs frame by frame until the condition holds (at most `limit` seconds);
    // returns the seconds it took.
    double RunUntil(const std::function<bool()>& condition, double limit = 5);

    // The screen on top, as the class the test expects.
    template <class T = StandInScreen>
    T& Current() const {
        return dynamic_cast<T&>(*manager->GetCurrentShowingMenu());
    }
    Header& CurrentHeader() const;
    Footer& CurrentFooter() const;
    std::vector<platform::AnalyticsEvent> TakeEvents();

    // A main screen of class T (any MainMenu) with the header, footer and
    // cover furnished around its content area.
    template <class T>
    engine::Template<Menu> MainScreen(const std::string& name) {
        return engine::Template<T>(name, [this](engine::Node& root) -> T& {
            T& screen = root.AddComponent<T>();
            Furnish(root, screen);
            return screen;
        });
    }

  private:
    void Furnish(engine::Node& root, MainMenu& screen);
    Header& BuildHeader(engine::Node& root, MainMenu& screen);
    Footer& BuildFooter(engine::Node& root, MainMenu& screen);
};

}  // namespace halden::test
