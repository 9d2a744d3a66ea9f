// Cost of the booklets screen: painting every cover and page picture in the
// current language (the first opening in a language), reusing them (a later
// opening), redrawing the screen with a booklet open, and redrawing the
// viewer while a pinch changes the zoom every frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "app/CommandLine.h"
#include "app/PlayerSession.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "scene/AppScene.h"
#include "scene/SceneAssets.h"
#include "screens/BookMenu.h"
#include "screens/BookMenuContent.h"
#include "screens/BookMenuPainter.h"
#include "screens/PafletObject.h"
#include "shell/MenuManager.h"
#include "text/Translate.h"
#include "widgets/BigImage.h"
#include "widgets/ZoomPitch.h"

namespace halden {
namespace {

// The app with the booklets screen open and settled, no server answering.
class BookletsApp {
  public:
    BookletsApp()
        : data_(std::filesystem::temp_directory_path() / "halden-bench-booklets"),
          line_(Line(data_)),
          session_(line_, out_, errors_, [](engine::Scene& scene) {
              AppScene::Build(scene, {"http://127.0.0.1:9/app/x/Get_AllData.php"});
          }) {
        engine::Scene& scene = session_.Scene();
        scene.RunFrames(1);
        auto& assets = *scene.Root().Find("Assets")->GetComponent<SceneAssets>();
        auto& manager = *scene.Root().Find("MenuManager")->GetComponent<MenuManager>();
        screen_ = &dynamic_cast<BookMenu&>(manager.OpenMenu(assets.linkers.bookMenu));
        scene.RunFor(1);
    }
    ~BookletsApp() { std::filesystem::remove_all(data_); }

    engine::Scene& Scene() { return session_.Scene(); }
    BookMenu& Screen() { return *screen_; }

  private:
    static CommandLine Line(const std::filesystem::path& data) {
        std::filesystem::remove_all(data);
        return CommandLine::Parse({"run", "--headless", "--data-dir", data.string()});
    }

    std::filesystem::path data_;
    CommandLine line_;
    std::ostringstream out_;
    std::ostringstream errors_;
    PlayerSession session_;
    BookMenu* screen_ = nullptr;
};

// What the first opening in a language costs: every picture painted.
void PaintAllBookletPictures(benchmark::State& state) {
    BookletsApp app;
    const auto folder = std::filesystem::temp_directory_path() / "halden-bench-booklet-pictures";
    const auto lookup = [](std::string_view key) { return Translate::This(key); };
    int pictures = 0;
    for (auto _ : state) {
        pictures = 0;
        for (const BookMenuContent::Booklet& booklet : BookMenuContent::Booklets()) {
            for (int page = 0; page <= static_cast<int>(booklet.pages.size()); ++page) {
                benchmark::DoNotOptimize(BookMenuPainter::Paint(
                    booklet, page, folder, BookMenuPainter::Texts(booklet, page, lookup)));
                ++pictures;
            }
        }
    }
    state.counters["pictures"] = pictures;
    std::filesystem::remove_all(folder);
}
BENCHMARK(PaintAllBookletPictures)->Unit(benchmark::kMillisecond);

// A later opening in the same language: the stored pictures are reused.
void ReuseBookletPictures(benchmark::State& state) {
    BookletsApp app;
    for (auto _ : state) {
        app.Screen().DrawPages();
    }
}
BENCHMARK(ReuseBookletPictures)->Unit(benchmark::kMillisecond);

void RedrawOpenBooklet(benchmark::State& state) {
    BookletsApp app;
    app.Screen().paflets.front()->Press_Image();
    app.Scene().RunFor(1);
    engine::Renderer renderer(1080, 1920);
    for (auto _ : state) {
        renderer.Render(app.Scene());
    }
}
BENCHMARK(RedrawOpenBooklet)->Unit(benchmark::kMillisecond);

// A new zoom each frame, as under two moving fingers.
void RedrawViewerWhilePinching(benchmark::State& state) {
    BookletsApp app;
    BookMenu& screen = app.Screen();
    screen.paflets.front()->Press_Image();
    screen.paflets.back()->Press_Image();
    app.Scene().RunFor(1);
    ZoomPitch& zoom = *screen.bigImage->zoomPitch;
    engine::Renderer renderer(1080, 1920);
    float factor = zoom._minZoom;
    for (auto _ : state) {
        factor = factor >= zoom._maxZoom ? zoom._minZoom : factor + 0.003f;
        zoom._currentZoom = factor;
        app.Scene().RunFrames(1);
        renderer.Render(app.Scene());
    }
}
BENCHMARK(RedrawViewerWhilePinching)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halden
