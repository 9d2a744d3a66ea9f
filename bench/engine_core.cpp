// Cost of the frame loop: one frame over many updating components, and the
// creation and destruction of a template-built tree.
#include <benchmark/benchmark.h>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Template.h"

namespace halden::engine {
namespace {

class Counter : public Component {
  public:
    long long updates = 0;

  protected:
    void Update() override { ++updates; }
};

void FrameWithUpdatingComponents(benchmark::State& state) {
    Scene scene;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        scene.Root().CreateChild("n").AddComponent<Counter>();
    }
    scene.RunFrames(1);
    for (auto _ : state) {
        scene.Tick(1.0 / 60);
    }
    // items/s of the report is updates per second; its inverse is the cost
    // of one component's update within a frame.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(FrameWithUpdatingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void CreateAndDestroyFiftyNodeTemplate(benchmark::State& state) {
    Scene scene;
    Template<Counter> tmpl("Row", [](Node& root) -> Counter& {
        for (int i = 0; i < 7; ++i) {
            Node& group = root.CreateChild("group");
            for (int j = 0; j < 6; ++j) {
                group.CreateChild("leaf").AddComponent<Counter>();
            }
        }
        return root.AddComponent<Counter>();
    });
    for (auto _ : state) {
        Counter& built = tmpl.Instantiate(scene.Root());
        scene.Destroy(built.GetNode());
        scene.Tick(1.0 / 60);
    }
}
BENCHMARK(CreateAndDestroyFiftyNodeTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halden::engine
