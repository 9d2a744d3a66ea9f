// Cost of the threaded picture scaling: a 1080 x 1920 picture to half and to
// double size, bilinear, on one thread, on 4 and 8, and on every core
// (cores:0), against cairo's own bilinear scaling of the same picture (8-bit
// premultiplied pixels, a different arithmetic: the ratio says what the
// float colours and the exact rules cost). On a shared machine, run with
// --benchmark_repetitions=11 --benchmark_enable_random_interleaving=true so
// that the one-thread and the threaded runs see the same load. The CPU
// column of the scalings is the time of all threads: against one thread's,
// it shows the work the threads add (and the pool's threads watching for
// the next scaling while the picture is copied: the scalings come in a
// burst); against the real time, how many cores the machine gave them.
// PoolWake is the time until every pool thread has joined a scaling, with
// the pool asleep (after a pause longer than its longest watch) and
// watching (back to back): what the threads cost before any pixel.
// ScaleSeries is a series of scalings a fixed pause apart (from the end of
// one to the start of the next): under the pool's burst gap its threads are
// still watching for work, over it they are asleep and must be woken.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "data/Texture2D.h"
#include "engine/WorkerPool.h"
#include "widgets/TextureManager.h"

namespace halden {
namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

Texture2D Picture() {
    Texture2D picture{kWidth, kHeight, PixelBytes(size_t{kWidth} * kHeight * 4)};
    for (size_t i = 0; i < picture.rgba.size(); ++i) {
        picture.rgba[i] = static_cast<std::uint8_t>((i * 37 + i / 4099 * 11) % 256);
    }
    return picture;
}

// Arguments: result size in percent of the source; cores (0: all).
void Scale(benchmark::State& state) {
    const Texture2D source = Picture();
    const int width = kWidth * static_cast<int>(state.range(0)) / 100;
    const int height = kHeight * static_cast<int>(state.range(0)) / 100;
    const int cores = state.range(1) == 0 ? static_cast<int>(std::thread::hardware_concurrency())
                                          : static_cast<int>(state.range(1));
    Texture2D picture;
    for (auto _ : state) {
        // The scaling is in place: a fresh copy each time, outside the clock
        // (and so is the freeing of the last result).
        state.PauseTiming();
        picture = source;
        state.ResumeTiming();
        TextureManager::ScaleOn(picture, width, height, true, cores);
        benchmark::DoNotOptimize(picture.rgba.data());
    }
    state.counters["cores"] = cores;
}
BENCHMARK(Scale)
    ->ArgsProduct({{50, 200}, {1, 4, 8, 0}})
    ->ArgNames({"percent", "cores"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Arguments: result size in percent of the source; the pause between two
// scalings, in microseconds (every core).
void ScaleSeries(benchmark::State& state) {
    const Texture2D source = Picture();
    const int width = kWidth * static_cast<int>(state.range(0)) / 100;
    const int height = kHeight * static_cast<int>(state.range(0)) / 100;
    const auto pause = std::chrono::microseconds(state.range(1));
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    Texture2D picture;
    auto lastEnd = std::chrono::steady_clock::now();
    for (auto _ : state) {
        state.PauseTiming();
        picture = source;
        std::this_thread::sleep_until(lastEnd + pause);
        state.ResumeTiming();
        TextureManager::ScaleOn(picture, width, height, true, cores);
        lastEnd = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(picture.rgba.data());
    }
}
BENCHMARK(ScaleSeries)
    ->ArgsProduct({{50, 200}, {1000, 3000}})
    ->ArgNames({"percent", "pause_us"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Argument: 1 lets the pool fall asleep before each run, 0 runs back to back.
void PoolWake(benchmark::State& state) {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    engine::WorkerPool& pool = engine::WorkerPool::Shared();
    std::atomic<int> arrived{0};
    // One piece per thread, each held until every thread holds one (or a
    // tenth of a second has passed, should a core never come).
    const std::function<void(int)> gather = [&](int) {
        arrived.fetch_add(1);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        while (arrived.load() < cores && std::chrono::steady_clock::now() < until) {
        }
    };
    for (auto _ : state) {
        if (state.range(0) == 1) {
            state.PauseTiming();
            std::this_thread::sleep_for(engine::WorkerPool::kBurstWatch * 3);
            state.ResumeTiming();
        }
        arrived = 0;
        pool.Run(cores, cores - 1, gather);
    }
}
BENCHMARK(PoolWake)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("asleep")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void CairoScale(benchmark::State& state) {
    const Texture2D source = Picture();
    const int width = kWidth * static_cast<int>(state.range(0)) / 100;
    const int height = kHeight * static_cast<int>(state.range(0)) / 100;
    cairo_surface_t* from = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    unsigned char* pixels = cairo_image_surface_get_data(from);
    std::copy(source.rgba.begin(), source.rgba.end(), pixels);
    cairo_surface_mark_dirty(from);
    for (auto _ : state) {
        cairo_surface_t* to = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* context = cairo_create(to);
        cairo_scale(context, static_cast<double>(width) / kWidth,
                    static_cast<double>(height) / kHeight);
        cairo_set_source_surface(context, from, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(context), CAIRO_FILTER_BILINEAR);
        cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
        cairo_paint(context);
        cairo_destroy(context);
        cairo_surface_flush(to);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(to));
        cairo_surface_destroy(to);
    }
    cairo_surface_destroy(from);
}
BENCHMARK(CairoScale)
    ->Arg(50)
    ->Arg(200)
    ->ArgName("percent")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace halden
