// Cost of the occurrences screen with 1,000 occurrences, on the app's own
// scene and templates: building it (a card list, a marker each and the
// filter rows), one keystroke of the search (goal: at most 2 ms), and one
// frame of the list scrolling at the reference size (goal: at most 4 ms),
// drawn with the map under it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/PlayerSession.h"
#include "data/AppSavedData.h"
#include "engine/InputField.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/ScrollRect.h"
#include "map/Map.h"
#include "map/OccasionMenu.h"
#include "scene/AppScene.h"
#include "scene/SceneAssets.h"
#include "shell/MenuManager.h"
#include "text/EnumNames.h"
#include "widgets/ListView.h"

namespace halden {
namespace {

constexpr size_t kOccurrences = 1000;

// Kinds in turn, spread over the main island, texts of a real feed's length.
std::vector<API::MapEvents> Occurrences() {
    const char* const places[] = {"Estrada Regional 101, km 14",
                                  "Rua da Ribeira Clara",
                                  "Sítio da Lombada",
                                  "Caminho do Lombo",
                                  "Largo do Mercado",
                                  "Via Rápida, nó de São João"};
    std::vector<API::MapEvents> events(kOccurrences);
    for (size_t i = 0; i < kOccurrences; ++i) {
        API::MapEvents& event = events[i];
        const auto kind = static_cast<API::EventType>(1 + i % 10);
        event.eventType = std::string(NameOf(kind));
        event.eventName = "Ocorrência " + std::to_string(i) + " em " + places[i % 6];
        event.eventLocal = places[(i + 3) % 6];
        event.eventParish = "Serra Verde";
        event.eventCounty = "Harbourton";
        event.eventState = "Em curso";
        event.eventResponsible = "Câmara Municipal de Harbourton";
        event.eventDescription = i % 3 ? "-" : "Queda de pedras no troço inicial.";
        event.eventStartingDateTime = DateTime::Of(2026, 12, 1 + static_cast<int>(i % 28), 9, 15);
        event.eventEndingDateTime = DateTime::Of(9999, 1, 1, 1, 1, 1);
        event.eventCoordinateVector2 = {-17.2f + 0.9f * static_cast<float>(i % 37) / 37,
                                        32.65f + 0.2f * static_cast<float>(i % 23) / 23};
    }
    return events;
}

// The app's scene with no server answering, the occurrences in its state.
class OccasionsScene {
  public:
    OccasionsScene()
        : data_(std::filesystem::temp_directory_path() / "halden-bench-occasions"),
          session_(Line(data_), out_, errors_, [](engine::Scene& scene) {
              AppScene::Build(scene, {"http://127.0.0.1:9/app/x/Get_AllData.php"});
          }) {
        Scene().RunFor(0.3);
        Scene().Root().Find("State")->GetComponent<AppSavedData>()->mapEvents = Occurrences();
    }
    ~OccasionsScene() { std::filesystem::remove_all(data_); }

    engine::Scene& Scene() { return session_.Scene(); }
    MenuManager& Manager() {
        return *Scene().Root().Find("MenuManager")->GetComponent<MenuManager>();
    }

    // Opens the screen and runs the frames until its cards and markers exist.
    OccasionMenu& Open() {
        MenuLinker& link =
            Scene().Root().Find("Assets")->GetComponent<SceneAssets>()->linkers.occasionMenu;
        auto& screen = dynamic_cast<OccasionMenu&>(Manager().OpenMenu(link));
        while (screen.Markers().size() < kOccurrences) {
            Scene().RunFrames(1);
        }
        return screen;
    }

  private:
    static CommandLine Line(const std::filesystem::path& data) {
        std::filesystem::remove_all(data);
        return CommandLine::Parse({"run", "--headless", "--data-dir", data.string()});
    }

    std::filesystem::path data_;
    std::ostringstream out_;
    std::ostringstream errors_;
    PlayerSession session_;
};

void BuildOccasionsScreen(benchmark::State& state) {
    OccasionsScene scene;
    for (auto _ : state) {
        OccasionMenu& screen = scene.Open();
        benchmark::DoNotOptimize(screen.Markers().data());
        state.PauseTiming();
        // The next opening builds anew: the stack and the map go.
        scene.Manager().ResetStack();
        if (Map* map = Map::Instance.Get()) {
            scene.Scene().Destroy(map->GetNode());
        }
        scene.Scene().RunFrames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BuildOccasionsScreen)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);

// A letter typed and taken back, in turn: each is one keystroke that
// filters the cards and the markers.
void SearchKeystroke(benchmark::State& state) {
    OccasionsScene scene;
    OccasionMenu& screen = scene.Open();
    engine::InputField& search = *screen.eventSearchInput;
    search.ActivateInputField();
    search.Type("r");
    bool typed = true;
    for (auto _ : state) {
        if (typed) {
            search.Type("i");
        } else {
            search.Backspace();
        }
        typed = !typed;
    }
    state.counters["shown"] = static_cast<double>(screen.eventsContent->ShownItems().size());
}
BENCHMARK(SearchKeystroke)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);

// A fling's pace, 40 units a frame, over the open list; back to the top at the end.
void ScrollFrameOfTheList(benchmark::State& state) {
    OccasionsScene scene;
    OccasionMenu& screen = scene.Open();
    screen.Press_SetList();
    scene.Scene().RunFor(0.5);
    engine::Renderer renderer(1080, 1920);
    renderer.Render(scene.Scene());
    engine::Node& content = *screen.eventsContent->scroll->content;
    for (auto _ : state) {
        float& y = content.Rect().anchoredPosition.y;
        y = y > 200000 ? 0 : y + 40;
        scene.Scene().RunFrames(1);
        renderer.Render(scene.Scene());
    }
    state.counters["cards"] = static_cast<double>(screen.eventPrefabs.size());
}
BENCHMARK(ScrollFrameOfTheList)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace halden
