// The app's own scene, built by its composition root over the recording
// fakes, opening a chosen screen instead of the start-up screen. Screens are
// then tested on the very trees their templates build for the app.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "platform/DesktopStorage.h"
#include "platform/Http.h"
#include "platform/Services.h"
#include "support/MemoryPreferences.h"
#include "support/RecordingAnalytics.h"
#include "support/RecordingDevice.h"
#include "support/RecordingLocationService.h"
#include "support/RecordingMessaging.h"
#include "support/RecordingNotificationPermission.h"
#include "support/RecordingPermissions.h"
#include "support/RecordingShareSheet.h"
#include "support/TemporaryFolder.h"

namespace halden {
class AppSavedData;
class Menu;
class MenuLinker;
class MenuManager;
class SceneAssets;
class SessionData;
}  // namespace halden

namespace halden::engine {
class Button;
class Node;
}  // namespace halden::engine

namespace halden::test {

class AppSceneFixture : public ::testing::Test {
  protected:
    TemporaryFolder folder;
    platform::DesktopStorage storage{folder / "data", folder / "cache"};
    MemoryPreferences preferences;
    RecordingDevice device;
    RecordingPermissions permissions;
    RecordingLocationService location;
    RecordingMessaging messaging;
    RecordingNotificationPermission notificationPermission;
    RecordingAnalytics analytics;
    RecordingShareSheet shareSheet;
    std::unique_ptr<platform::Http> http;
    platform::ServicesScope services{{.http = http.get(),
                                      .storage = &storage,
                                      .preferences = &preferences,
                                      .device = &device,
                                      .permissions = &permissions,
                                      .location = &location,
                                      .messaging = &messaging,
                                      .notificationPermission = &notificationPermission,
                                      .analytics = &analytics,
                                      .shareSheet = &shareSheet}};
    engine::Scene scene;
    SceneAssets* assets = nullptr;
    AppSavedData* saved = nullptr;
    SessionData* session = nullptr;
    MenuManager* manager = nullptr;

    AppSceneFixture();
    // With `withHttp` for the services (none by default) and the content from
    // `contentUrl` (empty: the address the build's settings give).
    AppSceneFixture(std::unique_ptr<platform::Http> withHttp, const std::string& contentUrl);

    // Makes the screen of `linker` the first one (or, once the scene runs,
    // opens it) and runs until its layout has settled and the cover is gone.
    // Set the state before.
    void Open(const MenuLinker& linker);

    Menu& Top() const;
    // A node of the screen on top by its path under the screen's root.
    engine::Node& Part(const std::string& path) const;
    // The first active node of that name under the screen on top, in tree order.
    engine::Node& Named(const std::string& name) const;
    std::vector<engine::Node*> AllNamed(const std::string& name) const;
    // Clicks the button of the first active node of that name.
    void Tap(const std::string& name);
    std::vector<platform::AnalyticsEvent> TakeEvents();
    std::vector<std::string> TakeUrls();
};

}  // namespace halden::test
