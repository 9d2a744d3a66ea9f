// A scene with the app's state objects, theme, messaging service and screen
// stack, and main screens of stand-in classes framed by the app's own
// header, footer and cover. Services are the recording fakes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/Template.h"
#include "platform/DesktopStorage.h"
#include "platform/Services.h"
#include "scene/Linkers.h"
#include "scene/MainScreenFrame.h"
#include "scene/SceneContext.h"
#include "shell/AppImageAndColors.h"
#include "shell/MenuLinker.h"
#include "shell/MenuManager.h"
#include "shell/UIData.h"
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
class MainMenu;
class Menu;
class SessionData;
}  // namespace halden

namespace halden::test {

class MainScreenFixture : public ::testing::Test {
  protected:
    // Theme rhythm of the layout settling: the cover fades out at 0.25 s.
    static constexpr float kDelayTime = 0.05f;
    static constexpr int kRepeatTimes = 4;
    // Clip lengths of the frame.
    static constexpr float kCoverClip = MainScreenFrame::kCoverFade;
    static constexpr float kHighlightClip = MainScreenFrame::kHighlightFade;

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
    UIData skin;
    Linkers linkers;
    MenuLinker& weatherLink = linkers.warningMenu;
    MenuLinker& occasionLink = linkers.occasionMenu;
    MenuLinker& notificationLink = linkers.notificationMenu;
    MenuLinker& contactsLink = linkers.contactsMenu;
    MenuLinker& bookLink = linkers.bookMenu;
    MenuLinker& profileLink = linkers.profileMenu;
    MenuLinker& emergencyLink = linkers.emergencyMenu;
    MenuLinker& haldenLink = linkers.haldenMenu;
    MenuLinker& loadingLink = linkers.loadingPop;
    engine::Scene scene;
    AppSavedData* saved = nullptr;
    SessionData* session = nullptr;
    FirebaseControler* firebase = nullptr;
    MenuManager* manager = nullptr;
    std::optional<SceneContext> context;  // set by StartWith, read as templates build

    MainScreenFixture();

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

    // The app's own template of a screen of class T (its `Make`), built on
    // the fixture's scene context.
    template <class T>
    engine::Template<Menu> AppTemplate(const std::string& name,
                                       engine::Template<T> (*make)(const SceneContext&)) {
        return engine::Template<T>(
            name, [this, make](engine::Node& root) -> T& { return make(*context).Build(root); });
    }

    // A main screen of class T (any MainMenu) in the app's frame, with an
    // empty content area.
    template <class T>
    engine::Template<Menu> MainScreen(const std::string& name) {
        return engine::Template<T>(name, [this](engine::Node& root) -> T& {
            T& screen = root.AddComponent<T>();
            MainScreenFrame::Build(root, screen, *context);
            MainScreenFrame::Finish(root, screen, *context);
            return screen;
        });
    }
};

}  // namespace halden::test
