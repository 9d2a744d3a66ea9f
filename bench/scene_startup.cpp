// Cost of drawing the app's start-up screen, the first thing every user
// sees, at the reference size and at the window's default size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "app/CommandLine.h"
#include "app/PlayerSession.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "scene/AppScene.h"

namespace halden {
namespace {

void RedrawStartUpScreen(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "halden-bench-startup";
    std::filesystem::remove_all(data);
    CommandLine line = CommandLine::Parse({"run", "--headless", "--data-dir", data.string()});
    std::ostringstream out;
    std::ostringstream errors;
    // No server answers: the screen stays on its loading state.
    PlayerSession session(line, out, errors, [](engine::Scene& scene) {
        AppScene::Build(scene, {"http://127.0.0.1:9/app/x/Get_AllData.php"});
    });
    session.Scene().RunFor(0.3);
    engine::Renderer renderer(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        renderer.Render(session.Scene());
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(RedrawStartUpScreen)->Args({1080, 1920})->Args({432, 768})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halden
