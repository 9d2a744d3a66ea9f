// Cost of a long list in the list view: its first frame (rows built, laid
// out and drawn, texts never measured before) and one frame while it
// scrolls, at the reference size. Only the rows in view exist, so neither
// grows with the number of items.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/VerticalLayoutGroup.h"
#include "scene/UiFactory.h"
#include "widgets/ListView.h"

namespace halden {
namespace {

using engine::Node;

// One to four lines across a phone's width, as an occurrence's place and
// description run; `salt` makes texts the text cache has never seen.
std::string RowText(size_t item, int salt) {
    std::string text = "Occurrence " + std::to_string(item) + "." + std::to_string(salt) + ":";
    for (size_t w = 0; w < 1 + item % 4 * 2; ++w) {
        text += " road closed near the harbour";
    }
    return text;
}

class BenchRow : public engine::Component {
  public:
    engine::Image* background = nullptr;
    engine::Text* text = nullptr;
};

const engine::Template<BenchRow> kRow("Row", [](Node& root) -> BenchRow& {
    auto& row = root.AddComponent<BenchRow>();
    row.background = &root.AddComponent<engine::Image>();
    root.AddComponent<engine::Button>();
    auto& layout = root.AddComponent<engine::VerticalLayoutGroup>();
    layout.childForceExpandHeight = false;
    layout.padding = {30, 30, 10, 10};
    row.text = &root.CreateChild("Text").AddComponent<engine::Text>();
    row.text->SetColor(engine::Color::Black());
    return row;
});

ListView& BuildView(engine::Scene& scene) {
    Node& canvas = scene.Root().CreateChild("Canvas");
    canvas.AddComponent<engine::Canvas>();
    ListView& list = ListView::Build(canvas, "List", 6, {});
    UiFactory::Fill(list.GetNode(), 0, 190, 0, 200);  // between a header and a footer
    return list;
}

void ShowItems(ListView& list, size_t count, int salt) {
    list.Show<BenchRow>(kRow, count, [salt](BenchRow& row, size_t item) {
        row.background->SetColor(item % 2 ? engine::Color{0.95f, 0.95f, 0.95f, 1}
                                          : engine::Color::White());
        row.text->SetText(RowText(item, salt));
    });
}

void FirstFrameOfAList(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    engine::Renderer renderer(1080, 1920);
    static int salt = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<engine::Scene>();
        ListView& list = BuildView(*scene);
        scene->RunFrames(1);
        ++salt;
        state.ResumeTiming();
        ShowItems(list, count, salt);
        renderer.Render(*scene);
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(FirstFrameOfAList)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);

// A fling's pace: 40 units a frame, 2,400 a second; back to the top at the end.
void ScrollFrameOfA1000ItemList(benchmark::State& state) {
    engine::Scene scene;
    ListView& list = BuildView(scene);
    scene.RunFrames(1);
    ShowItems(list, 1000, 0);
    engine::Renderer renderer(1080, 1920);
    renderer.Render(scene);
    Node& content = *list.scroll->content;
    for (auto _ : state) {
        float& y = content.Rect().anchoredPosition.y;
        y = y > 60000 ? 0 : y + 40;
        scene.RunFrames(1);
        renderer.Render(scene);
    }
}
BENCHMARK(ScrollFrameOfA1000ItemList)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace halden
