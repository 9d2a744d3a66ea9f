// Cost of the weather warnings screen of the real app with 200 warnings
// (50 a sub-region) loaded from the dev server: a full redraw of the screen
// after a reload (list and map rebuilt, then drawn), and one frame while the
// list scrolls at a fling's pace, at 1080 × 1920. Frame times are reported
// as p50, p99, the maximum and the count over 16.7 ms, with the layout and
// the drawing apart (the headless player uploads nothing).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DevServer.h"
#include "app/PlayerSession.h"
#include "app/ServeCommand.h"
#include "data/AppSavedData.h"
#include "engine/LayoutRebuilder.h"
#include "engine/Node.h"
#include "engine/RectResolver.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/ScrollRect.h"
#include "map/WarningMenu.h"
#include "platform/PictureFiles.h"
#include "platform/Settings.h"
#include "scene/AppScene.h"
#include "scene/SceneAssets.h"
#include "shell/MenuManager.h"
#include "widgets/ListView.h"

namespace halden {
namespace {

using Clock = std::chrono::steady_clock;

// Feed picks a kind with i % 8 and a level with i % 3. As 8 and 3 share no factor, the first 24
// warnings show every pairing once, and warning 24 starts over with "coastal-event" in "yellow".
constexpr const char* kKinds[] = {"coastal-event",   "fog",  "high-temperature",
                                  "low-temperature", "rain", "snow-ice",
                                  "thunderstorm",    "wind"};
constexpr const char* kLevels[] = {"yellow", "orange", "red"};

// One sub-region's feed with `count` warnings, an hour apart.
std::string Feed(const char* id, int count) {
    std::ostringstream feed;
    feed << R"({"country": {"local": {"@attributes": {"localID": ")" << id
         << R"("}, "awarenessLevel": [)";
    for (int i = 0; i < count; ++i) {
        // Fifty warnings run over into a third day: i = 49 gives day 20, hour 1. The day is not
        // carried into the next month, so count must stay at 336 or below to end by the 31st.
        const int day = 18 + i / 24;
        const int hour = i % 24;
        char start[32];
        char end[32];
        std::snprintf(start, sizeof start, "2026-12-%02dT%02d:00:00", day, hour);
        std::snprintf(end, sizeof end, "2026-12-%02dT%02d:30:00", day, hour);
        // The comma goes before every element but the first, so the array has no trailing comma
        // and a count of 0 gives a valid empty one.
        feed << (i ? "," : "") << R"({"@attributes": {"awarenessLevelID": ")" << kLevels[i % 3]
             << R"(", "awarenessTypeID": ")" << kKinds[i % 8]
             << R"("}, "awareness": {"@attributes": {"startTime": ")" << start
             << R"(", "endTime": ")" << end << R"("}}})";
    }
    feed << "]}}}";
    return feed.str();
}

// The shipped sample with its four feeds replaced.
std::filesystem::path WriteDocument(const std::filesystem::path& folder) {
    std::ifstream in(ServeCommand::DefaultContent(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string document = text.str();
    // The cut runs from the first weather key up to, but not including, "Points_MAP", so the new
    // text has to end with its own comma. The sample must hold both keys in this order; without
    // the first, replace throws.
    const size_t from = document.find("\"WeatherOuterIsle\"");
    const size_t to = document.find("\"Points_MAP\"");
    document.replace(from, to - from,
                     "\"WeatherOuterIsle\": " + Feed("OI", 50) + ",\n\"WeatherNorthCoast\": " +
                         Feed("NS", 50) + ",\n\"WeatherMontainRegion\": " + Feed("UP", 50) +
                         ",\n\"WeatherSouthCoast\": " + Feed("SS", 50) + ",\n");
    const auto file = folder / "warnings.json";
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path reaches the server.
    std::ofstream(file, std::ios::binary) << document;
    return file;
}

// One entry in total per frame, in milliseconds, while layout and drawing are running sums that
// Report divides by the number of frames.
struct FrameStats {
    std::vector<double> total;
    double layout = 0;
    double drawing = 0;

    // Called once after the loop, as it sorts total in place and the frames lose their order. With
    // no frames it sets no counter, which avoids reading the back of an empty vector and dividing
    // by zero.
    void Report(benchmark::State& state) {
        if (total.empty()) {
            return;
        }
        std::sort(total.begin(), total.end());
        // The index is q times the count, cut down to a whole number and held to the last entry:
        // with 10 frames p50 reads entry 5 and p99 entry 9.
        const auto at = [this](double q) {
            return total[std::min(total.size() - 1, static_cast<size_t>(q * total.size()))];
        };
        state.counters["p50_ms"] = at(0.5);
        state.counters["p99_ms"] = at(0.99);
        state.counters["max_ms"] = total.back();
        state.counters["over_16.7ms"] = static_cast<double>(
            std::count_if(total.begin(), total.end(), [](double ms) { return ms > 16.7; }));
        state.counters["layout_ms"] = layout / static_cast<double>(total.size());
        state.counters["drawing_ms"] = drawing / static_cast<double>(total.size());
    }
};

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The app against the dev server, on its warnings screen once loaded.
class WarningsApp {
  public:
    // The data folder sits inside folder_, which PrepareFolder empties first, so each app starts
    // with no saved data and the destructor removes everything in one call.
    WarningsApp()
        : folder_(std::filesystem::temp_directory_path() / "halden-bench-warnings"),
          server_(PrepareFolder(folder_), platform::Settings::Get("HALDEN_ACCESS_SEGMENT")),
          line_(
              CommandLine::Parse({"run", "--headless", "--data-dir", (folder_ / "data").string()})),
          session_(line_, out_, errors_, [this](engine::Scene& scene) {
              AppScene::Build(scene, {server_.ContentUrl()});
          }) {}
    ~WarningsApp() { std::filesystem::remove_all(folder_); }

    // False when the content did not arrive in time.
    bool Open() {
        // A server that did not start is reported at once instead of after the 20 second wait.
        if (!started_) {
            return false;
        }
        engine::Scene& scene = session_.Scene();
        AppSavedData* saved = scene.Root().GetComponentInChildren<AppSavedData>();
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        // Only the south coast feed is watched here. Running out of time does not return: the code
        // goes on, and the count of 200 at the end (four feeds of 50) decides the result.
        while (saved->weatherStruct.WeatherSouthCoast.size() < 50 && Clock::now() < deadline) {
            scene.RunFrames(1);
        }
        scene.RunFor(3);  // the first screen settles
        auto& manager = *scene.Root().GetComponentInChildren<MenuManager>();
        auto& assets = *scene.Root().GetComponentInChildren<SceneAssets>();
        // The pointer form of the cast gives null for another type of menu, which the return below
        // turns into false instead of an exception.
        menu_ = dynamic_cast<WarningMenu*>(&manager.OpenMenu(assets.linkers.warningMenu));
        scene.RunFor(1.5);
        platform::PictureFiles::Flush();  // the drawing reads the map's areas
        return menu_ && menu_->warningsList.size() == 200;
    }
    engine::Scene& Scene() { return session_.Scene(); }
    // Valid only after Open has returned true, since menu_ is null until then.
    WarningMenu& Menu() { return *menu_; }

    // Lays out and draws one frame, timing both parts.
    void Frame(engine::Renderer& renderer, FrameStats& stats, Clock::time_point start) {
        const auto layoutStart = Clock::now();
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(Scene().Root());
        stats.layout += MsSince(layoutStart);
        const auto drawStart = Clock::now();
        renderer.Render(Scene());
        stats.drawing += MsSince(drawStart);
        // The caller's start lies before its own work, DrawMenu or RunFrames, so total is more
        // than layout and drawing together.
        stats.total.push_back(MsSince(start));
    }

  private:
    static std::filesystem::path PrepareFolder(const std::filesystem::path& folder) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        return WriteDocument(folder);
    }
    bool Start() { return server_.Start(); }

    // Members are built in this order and it matters: server_ needs the folder, started_ runs the
    // server, and session_ builds a scene that asks server_ for its address. Moving session_ up
    // would use a server not yet constructed.
    std::filesystem::path folder_;
    DevServer server_;
    bool started_ = Start();
    CommandLine line_;
    std::ostringstream out_;
    std::ostringstream errors_;
    PlayerSession session_;
    WarningMenu* menu_ = nullptr;
};

void RedrawOfTheWarningsScreenWith200Warnings(benchmark::State& state) {
    WarningsApp app;
    if (!app.Open()) {
        // SkipWithError only marks the run as failed; the return is what keeps Menu() from being
        // reached with a null pointer.
        state.SkipWithError("the warnings did not load");
        return;
    }
    engine::Renderer renderer(1080, 1920);
    FrameStats stats;
    for (auto _ : state) {
        const auto start = Clock::now();
        app.Menu().DrawMenu();
        app.Frame(renderer, stats, start);
    }
    stats.Report(state);
}
// Each repetition builds its own app and sets its own counters, so the printed p99 is an aggregate
// over 11 runs, not the p99 of all frames pooled.
BENCHMARK(RedrawOfTheWarningsScreenWith200Warnings)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);

// 40 units a frame (2,400 a second), down the list and back to the top.
void ScrollFrameOfTheWarningsList(benchmark::State& state) {
    WarningsApp app;
    if (!app.Open()) {
        state.SkipWithError("the warnings did not load");
        return;
    }
    engine::Renderer renderer(1080, 1920);
    const engine::ScrollRect& scroll = *app.Menu().warningsContent->scroll;
    engine::Node& content = *scroll.content;
    FrameStats stats;
    for (auto _ : state) {
        const auto start = Clock::now();
        // The furthest offset is the content's height less that of the scroll area. With an end of
        // 1000, y climbs to 1000 and the next step, 1040, returns it to 0; a list shorter than its
        // area stays at 0.
        const float end =
            engine::RectResolver::Size(content).y - engine::RectResolver::Size(scroll.GetNode()).y;
        float& y = content.Rect().anchoredPosition.y;
        y = y + 40 > end ? 0 : y + 40;
        app.Scene().RunFrames(1);
        app.Frame(renderer, stats, start);
    }
    stats.Report(state);
}
BENCHMARK(ScrollFrameOfTheWarningsList)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace halden
