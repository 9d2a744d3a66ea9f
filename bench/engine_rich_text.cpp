// Cost of reading rich-text markup from outside: a run of '<' that no '>'
// closes or one '>' closes at the end, at two lengths (the cost must grow with the length, not its
// square), and the markup of an unchanged label asked for at every draw.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/RichText.h"
#include "engine/RichTextParser.h"

namespace halden::engine {
namespace {

// A run of '<', closed by one '>' at its end when the second argument is 1.
void ParseOfOpenings(benchmark::State& state) {
    std::string markup(static_cast<size_t>(state.range(0)), '<');
    if (state.range(1) == 1) {
        markup += '>';
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(RichTextParser::Parse(markup));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(ParseOfOpenings)
    ->ArgsProduct({{400 * 1024, 1600 * 1024}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void MarkupOfAnUnchangedLabel(benchmark::State& state) {
    RichText label;
    std::string text;
    for (int i = 0; i < 100; ++i) {
        text += "<b>Warning</b> <color=#FF0000>red</color> for the coast; ";
    }
    label.SetText(text);
    for (auto _ : state) {
        benchmark::DoNotOptimize(label.ToPangoMarkup());
    }
}
BENCHMARK(MarkupOfAnUnchangedLabel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halden::engine
