// Cost of drawing the app's start-up screen, the first thing every user
// sees, at the reference size and at the window's default size; and the
// start's own thread's time reading the theme, into an empty cache folder
// (a first start) or the one the last start left.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "app/CommandLine.h"
#include "app/PlayerSession.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "platform/Assets.h"
#include "platform/DesktopStorage.h"
#include "platform/PictureFiles.h"
#include "platform/Services.h"
#include "scene/AppScene.h"
#include "shell/ThemeFile.h"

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

// Arg 1: the cache folder emptied before each read.
void ReadThemeAtStart(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "halden-bench-theme";
    std::filesystem::remove_all(folder);
    platform::DesktopStorage storage(folder / "data", folder / "cache");
    const platform::ServicesScope services({.storage = &storage});
    const bool emptied = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        platform::PictureFiles::Finish();
        if (emptied) {
            std::filesystem::remove_all(folder / "cache");
        }
        AppImageAndColors theme;
        UIData skin;
        state.ResumeTiming();
        ThemeFile::Read(platform::Assets::Path("theme.json"), folder / "cache/glyphs", theme, skin);
    }
    platform::PictureFiles::Finish();
    std::filesystem::remove_all(folder);
}
BENCHMARK(ReadThemeAtStart)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halden
