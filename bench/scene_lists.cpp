// The first frame of each list screen on a busy day's document (1,000
// occurrences, 200 warnings, 500 contacts, 100 notifications) served by the
// dev server on loopback: the screen opened, or the contacts of the largest
// kind shown, and one frame run (goal: at most 16.7 ms of the frame loop's
// processor time, the CPU column); and what a frame of the contacts at rest
// costs before any drawing (the layout, the draw list, every item's mark),
// which every frame pays, changed or not.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "app/CommandLine.h"
#include "app/DevServer.h"
#include "app/PlayerSession.h"
#include "app/ServeCommand.h"
#include "data/AppSavedData.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "platform/Assets.h"
#include "platform/Settings.h"
#include "scene/AppScene.h"
#include "scene/SceneAssets.h"
#include "screens/ContactsMenu.h"
#include "shell/AppImageAndColors.h"
#include "shell/MenuManager.h"
#include "text/EnumNames.h"

namespace halden {
namespace {

constexpr int kPort = 19201;

// The app's scene with the large document loaded from the dev server.
class LoadedApp {
  public:
    LoadedApp()
        : server_(ServeCommand::DefaultContent(), platform::Settings::Get("HALDEN_ACCESS_SEGMENT")),
          data_(std::filesystem::temp_directory_path() / "halden-bench-lists") {
        server_.ServeLarge(DateTime::Now());
        if (!server_.Start(kPort)) {
            return;
        }
        std::filesystem::remove_all(data_);
        session_.emplace(
            CommandLine::Parse({"run", "--headless", "--data-dir", data_.string()}), out_, errors_,
            [url = server_.ContentUrl()](engine::Scene& scene) { AppScene::Build(scene, {url}); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (Saved().mapEvents.size() < 1000 && std::chrono::steady_clock::now() < deadline) {
            Scene().RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        Scene().RunFor(3);
    }
    ~LoadedApp() {
        session_.reset();
        std::filesystem::remove_all(data_);
    }

    bool Loaded() { return session_ && Saved().mapEvents.size() >= 1000; }
    engine::Scene& Scene() { return session_->Scene(); }
    AppSavedData& Saved() { return *Scene().Root().Find("State")->GetComponent<AppSavedData>(); }
    Menu& Open(MenuLinker Linkers::*link) {
        auto& manager = *Scene().Root().Find("MenuManager")->GetComponent<MenuManager>();
        return manager.OpenMenu(
            Scene().Root().Find("Assets")->GetComponent<SceneAssets>()->linkers.*link);
    }
    void Close() {
        Scene().Root().Find("MenuManager")->GetComponent<MenuManager>()->ResetStack();
        Scene().RunFor(1);
    }

  private:
    DevServer server_;
    std::filesystem::path data_;
    std::ostringstream out_;
    std::ostringstream errors_;
    std::optional<PlayerSession> session_;
};

LoadedApp& App() {
    static LoadedApp app;
    return app;
}

// Times `first` and the frame after it; `before` runs untimed ahead of it.
void FirstFrame(benchmark::State& state, const std::function<void()>& before,
                const std::function<void()>& first) {
    LoadedApp& app = App();
    if (!app.Loaded()) {
        state.SkipWithError("the dev server's document did not load");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        before();
        state.ResumeTiming();
        first();
        app.Scene().RunFrames(1);
        state.PauseTiming();
        app.Close();
        state.ResumeTiming();
    }
}

void Opening(benchmark::State& state, MenuLinker Linkers::*link) {
    FirstFrame(
        state, [] {}, [link] { App().Open(link); });
}

// The kind the most contacts belong to, as its row would be pressed.
API::ContactType LargestKind(const ContactsMenu& screen) {
    const auto& contacts = App().Saved().contacts;
    const auto count = [&contacts](API::ContactType kind) {
        return std::count_if(contacts.begin(), contacts.end(), [kind](const API::Contacts& c) {
            return c.contactType == NameOf(kind);
        });
    };
    API::ContactType largest = screen.appImageAndColors->contactTypes.front().contactType;
    for (const auto& kind : screen.appImageAndColors->contactTypes) {
        if (kind.contactType != API::ContactType::PHARMACIES &&
            count(kind.contactType) > count(largest)) {
            largest = kind.contactType;
        }
    }
    return largest;
}

void OccurrencesList(benchmark::State& state) {
    Opening(state, &Linkers::occasionMenu);
}
void WarningsList(benchmark::State& state) {
    Opening(state, &Linkers::warningMenu);
}
void NotificationsList(benchmark::State& state) {
    Opening(state, &Linkers::notificationMenu);
}
void ContactsOfTheLargestKind(benchmark::State& state) {
    ContactsMenu* screen = nullptr;
    FirstFrame(
        state,
        [&screen] {
            screen = &dynamic_cast<ContactsMenu&>(App().Open(&Linkers::contactsMenu));
            App().Scene().RunFor(1);
        },
        [&screen] { screen->Press_FirstContact(LargestKind(*screen)); });
}

// Drawn as the window draws it at 1080 × 1920: once the picture is up, a
// frame finds nothing changed and draws nothing.
void ContactsFrameAtRest(benchmark::State& state) {
    LoadedApp& app = App();
    if (!app.Loaded()) {
        state.SkipWithError("the dev server's document did not load");
        return;
    }
    auto& screen = dynamic_cast<ContactsMenu&>(app.Open(&Linkers::contactsMenu));
    app.Scene().RunFor(1);
    screen.Press_FirstContact(LargestKind(screen));
    app.Scene().RunFor(2);
    engine::Renderer renderer(1080, 1920);
    renderer.SetAssetRoot(platform::Assets::Folder());
    renderer.RenderIfChanged(app.Scene());
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderer.RenderIfChanged(app.Scene()));
    }
    app.Close();
}

BENCHMARK(OccurrencesList)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);
BENCHMARK(WarningsList)->Unit(benchmark::kMillisecond)->Repetitions(11)->ReportAggregatesOnly(true);
BENCHMARK(NotificationsList)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);
BENCHMARK(ContactsOfTheLargestKind)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);
BENCHMARK(ContactsFrameAtRest)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace halden
