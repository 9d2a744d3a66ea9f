// Fuzz target of a push message's way from the messaging layer to the screen
// it opens, on the app's own scene (its composition root over the desktop
// services, with stored content and no network), built once and kept across
// runs. Each input is handed to the messaging client as the driver's "push"
// does; one frame delivers it to the push handler. The message is taken
// exactly when the reader takes it; the screen a tap asks for is the last of
// its "Personalizada"/"Meteorologia" keys (none: the one asked for before); a
// message from the tray brings up the start-up screen, and the start-up
// screen's hand-over (what a finished download runs) then opens the screen
// asked for; any other message leaves the screens alone. No error may reach
// the log on the way.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "ScratchFolder.h"
#include "data/API.h"
#include "data/SessionData.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "platform/DesktopAnalytics.h"
#include "platform/DesktopDevice.h"
#include "platform/DesktopLocation.h"
#include "platform/DesktopMessaging.h"
#include "platform/DesktopNotificationPermission.h"
#include "platform/DesktopPermissions.h"
#include "platform/DesktopPreferences.h"
#include "platform/DesktopShareSheet.h"
#include "platform/DesktopStorage.h"
#include "platform/Http.h"
#include "platform/PushMessageReader.h"
#include "platform/Services.h"
#include "scene/AppScene.h"
#include "scene/Linkers.h"
#include "scene/SceneAssets.h"
#include "shell/Menu.h"
#include "shell/MenuLinker.h"
#include "shell/MenuManager.h"
#include "shell/SplashMenu.h"

using namespace halden;

namespace {

namespace fs = std::filesystem;

// A network that refuses every request at once, as a phone without signal
// does.
class Offline : public platform::Http {
  public:
    Id Send(platform::HttpRequest) override { return ++last_; }
    bool IsDone(Id) const override { return true; }
    platform::HttpResponse Take(Id) override {
        return {.result = platform::HttpResponse::Result::ConnectionError, .error = "offline"};
    }
    void Cancel(Id) override {}
    void Poll() override {}
    bool InFlight() const override { return false; }
    void WaitForActivity(double) override {}

  private:
    Id last_ = 0;
};

fs::path DataFolder() {
    const fs::path folder = halden::fuzz::ScratchFolder("fuzz_push") / "data";
    fs::create_directories(folder);
    // The content an earlier run stored, so the screens have something to show.
    fs::copy_file(fs::path(HALDEN_FUZZ_CORPUS) / "state_file" / "sample_content.data",
                  folder / "AppSavedData.data", fs::copy_options::overwrite_existing);
    return folder;
}

struct App {
    fs::path folder = DataFolder();
    platform::DesktopStorage storage{folder, folder.parent_path() / "cache"};
    platform::DesktopPreferences preferences{storage};
    platform::DesktopDevice device{"true"};
    platform::DesktopPermissions permissions;
    platform::DesktopLocation location;
    platform::DesktopMessaging messaging{storage};
    platform::DesktopNotificationPermission notificationPermission;
    platform::DesktopAnalytics analytics{storage, folder / platform::DesktopAnalytics::kFileName};
    platform::DesktopShareSheet shareSheet{storage};
    Offline http;
    platform::ServicesScope services{{&http, &storage, &preferences, &device, &permissions,
                                      &location, &messaging, &notificationPermission, &analytics,
                                      &shareSheet}};
    engine::LogSubscription errors{[](engine::LogLevel level, const std::string& text) {
        if (level == engine::LogLevel::Error) {
            std::fprintf(stderr, "error logged: %s\n", text.c_str());
            std::abort();
        }
    }};
    engine::Scene scene;
    SceneAssets* assets = nullptr;
    SessionData* session = nullptr;
    MenuManager* manager = nullptr;

    App() {
        AppScene::Build(scene, {});
        assets = scene.Root().Find("Assets")->GetComponent<SceneAssets>();
        session = scene.Root().Find("State")->GetComponent<SessionData>();
        manager = scene.Root().Find("MenuManager")->GetComponent<MenuManager>();
        scene.AddFrameHook([this] { messaging.Poll(); });
        // Past the permission request, when the push handler starts to listen.
        scene.RunFor(12);
    }

    std::type_index Top() const {
        const Menu& top = *manager->GetCurrentShowingMenu();
        return typeid(top);
    }
};

API::FirebaseMenus AskedFor(const platform::PushMessage& message, API::FirebaseMenus before) {
    API::FirebaseMenus asked = before;
    for (const auto& [key, value] : message.data) {
        for (const auto menus :
             {API::FirebaseMenus::Personalizada, API::FirebaseMenus::Meteorologia}) {
            if (key == NameOf(menus)) {
                asked = menus;
            }
        }
    }
    return asked;
}

const MenuLinker& ScreenOf(const Linkers& linkers, API::FirebaseMenus menus) {
    switch (menus) {
        case API::FirebaseMenus::Meteorologia:
            return linkers.warningMenu;
        case API::FirebaseMenus::Personalizada:
            return linkers.notificationMenu;
        default:
            return linkers.emergencyMenu;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static App& app = *new App();
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    const auto message = platform::PushMessageReader::Read(json);
    if (app.messaging.Push(json) != message.has_value()) {
        std::abort();
    }
    if (!message) {
        return 0;
    }
    app.session->firebaseMenus = API::FirebaseMenus::Normal;
    const API::FirebaseMenus asked = AskedFor(*message, app.session->firebaseMenus);
    const std::type_index before = app.Top();
    app.scene.RunFrames(1);
    if (app.session->firebaseMenus != asked) {
        std::abort();
    }
    if (!message->openedFromTray) {
        if (app.Top() != before) {
            std::abort();
        }
        return 0;
    }
    if (app.Top() != typeid(SplashMenu)) {
        std::abort();
    }
    dynamic_cast<SplashMenu&>(*app.manager->GetCurrentShowingMenu()).Go_To_Menu();
    app.scene.RunFrames(1);
    if (app.Top() != ScreenOf(app.assets->linkers, asked).Menu().Type()) {
        std::abort();
    }
    return 0;
}
