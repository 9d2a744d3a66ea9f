// Cost of the UI layer on lists like the app's: laying out wrapped text
// rows (first layout, which measures every text, and a relayout, which
// reuses the measures), one input-routing pass over a busy screen, and a
// full redraw of a list at the reference and at a window's size, and an
// idle frame that finds nothing to redraw.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/ContentSizeFitter.h"
#include "engine/DrawList.h"
#include "engine/Image.h"
#include "engine/InputRouter.h"
#include "engine/LayoutRebuilder.h"
#include "engine/Mask.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/VerticalLayoutGroup.h"

namespace halden::engine {
namespace {

// One to four lines at the default size across a phone's width: 60 to 250
// characters, as an occurrence's place and description run.
std::string RowText(int i, int salt) {
    std::string text = "Occurrence " + std::to_string(i) + "." + std::to_string(salt) + ":";
    for (int w = 0; w < 1 + i % 4 * 2; ++w) {
        text += " road closed near the harbour";
    }
    return text;
}

// A scroll view whose content is a column of rows: a background image with a
// button, and `textsPerRow` wrapped texts.
Node& BuildList(Scene& scene, int rows, int textsPerRow) {
    Node& canvas = scene.Root().CreateChild("Canvas");
    canvas.AddComponent<Canvas>();
    Node& view = canvas.CreateChild("View");
    view.Rect().anchorMin = {0, 0};
    view.Rect().anchorMax = {1, 1};
    view.Rect().sizeDelta = {0, -300};
    view.AddComponent<Image>();
    view.AddComponent<Mask>();
    auto& scroll = view.AddComponent<ScrollRect>();
    Node& content = view.CreateChild("Content");
    content.Rect().anchorMin = {0, 1};
    content.Rect().anchorMax = {1, 1};
    content.Rect().pivot = {0.5f, 1};
    content.Rect().sizeDelta = {0, 0};
    scroll.content = &content;
    auto& layout = content.AddComponent<VerticalLayoutGroup>();
    layout.childForceExpandHeight = false;
    layout.spacing = 6;
    content.AddComponent<ContentSizeFitter>().verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < rows; ++i) {
        Node& row = content.CreateChild("Row");
        row.AddComponent<Image>().SetColor(i % 2 ? Color{0.95f, 0.95f, 0.95f, 1} : Color::White());
        row.AddComponent<Button>();
        auto& rowLayout = row.AddComponent<VerticalLayoutGroup>();
        rowLayout.childForceExpandHeight = false;
        rowLayout.padding = {30, 30, 10, 10};
        for (int t = 0; t < textsPerRow; ++t) {
            auto& text = row.CreateChild("Text").AddComponent<Text>();
            text.SetText(RowText(i, t));
            text.SetColor(Color::Black());
        }
    }
    return content;
}

void FirstLayoutOf500WrappedRows(benchmark::State& state) {
    Scene scene;
    Node& content = BuildList(scene, 500, 1);
    static int salt = 0;  // texts never seen before, in every repetition
    for (auto _ : state) {
        state.PauseTiming();
        ++salt;
        int i = 0;
        for (const auto& row : content.Children()) {
            row->Child(0).GetComponent<Text>()->SetText(RowText(i++, salt));
        }
        state.ResumeTiming();
        LayoutRebuilder::ForceRebuildLayoutImmediate(scene.Root());
    }
}
BENCHMARK(FirstLayoutOf500WrappedRows)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);

// A list rebuilt from its template with the texts it had (a reload, a
// return to the screen): new rows, sizes remembered from before.
void LayoutOfARebuilt500RowList(benchmark::State& state) {
    {
        Scene before;
        BuildList(before, 500, 1);
        LayoutRebuilder::ForceRebuildLayoutImmediate(before.Root());
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        BuildList(*scene, 500, 1);
        state.ResumeTiming();
        LayoutRebuilder::ForceRebuildLayoutImmediate(scene->Root());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(LayoutOfARebuilt500RowList)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);

void RelayoutOf500WrappedRows(benchmark::State& state) {
    Scene scene;
    BuildList(scene, 500, 1);
    LayoutRebuilder::ForceRebuildLayoutImmediate(scene.Root());
    for (auto _ : state) {
        LayoutRebuilder::ForceRebuildLayoutImmediate(scene.Root());
    }
}
BENCHMARK(RelayoutOf500WrappedRows)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);

// 1 canvas, view and content, 499 rows of a row and three texts: 2,000 nodes.
void InputRoutingOver2000Nodes(benchmark::State& state) {
    Scene scene;
    BuildList(scene, 499, 3);
    InputRouter router(scene);
    LayoutRebuilder::ForceRebuildLayoutImmediate(scene.Root());
    state.counters["nodes"] = static_cast<double>(DrawList::Build(scene.Root()).size());
    Input& input = scene.GetInput();
    for (auto _ : state) {
        input.QueuePointer({0, PointerPhase::Down, {540, 600}});
        input.QueuePointer({0, PointerPhase::Up, {540, 600}});
        input.BeginFrame();
        router.Route();
    }
}
BENCHMARK(InputRoutingOver2000Nodes)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);

void RedrawOf200RowList(benchmark::State& state) {
    Scene scene;
    BuildList(scene, 200, 1);
    Renderer renderer(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    renderer.Render(scene);
    for (auto _ : state) {
        renderer.Render(scene);
    }
}
BENCHMARK(RedrawOf200RowList)
    ->Args({1080, 1920})
    ->Args({432, 768})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);

// What an idle frame of the window costs: the layout pass and the check that
// the picture is unchanged.
void IdleFrameOf200RowList(benchmark::State& state) {
    Scene scene;
    BuildList(scene, 200, 1);
    Renderer renderer(432, 768);
    renderer.RenderIfChanged(scene);
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderer.RenderIfChanged(scene));
    }
}
BENCHMARK(IdleFrameOf200RowList)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace halden::engine
