// Cost of the frame's large pixel passes at 1080 x 1920, in one band and
// shared out over 2, 4 and 8 on the frame's own pool: a screen-sized layer
// laid on at half alpha (a cross-fade's), a layer cleared for drawing
// again, a list's viewport moved down (on one thread whatever the bands)
// and sideways. The real time is the frame's wait for the pass; the CPU
// column (every thread's) is the work the bands add. `asleep:1` pauses
// longer than any watch before each pass, as between two frames of the
// window, so the pixels are no longer in the caches; `asleep:0` runs the
// passes back to back, as within one frame.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <thread>

#include "engine/GObjectPtr.h"
#include "engine/PixelBands.h"
#include "engine/PixelBox.h"
#include "engine/WorkerPool.h"

namespace halden::engine {
namespace {

constexpr int kWidth = 1080, kHeight = 1920;
// Below the header and above the tab bar.
constexpr PixelBox kContent{0, 200, kWidth, 1800};

CairoSurfacePtr Surface(cairo_format_t format) {
    CairoSurfacePtr surface(cairo_image_surface_create(format, kWidth, kHeight));
    const CairoPtr cr(cairo_create(surface.get()));
    cairo_pattern_t* ramp = cairo_pattern_create_linear(0, 0, kWidth, kHeight);
    cairo_pattern_add_color_stop_rgba(ramp, 0, 0.9, 0.2, 0.1, 1);
    cairo_pattern_add_color_stop_rgba(ramp, 1, 0.1, 0.3, 0.9, 0.6);
    cairo_set_source(cr.get(), ramp);
    cairo_pattern_destroy(ramp);
    cairo_paint(cr.get());
    return surface;
}

void Pause(benchmark::State& state) {
    if (state.range(1) == 1) {
        state.PauseTiming();
        std::this_thread::sleep_for(WorkerPool::kBurstWatch * 3);
        state.ResumeTiming();
    }
}

void LayerLaidOn(benchmark::State& state) {
    const CairoSurfacePtr frame = Surface(CAIRO_FORMAT_RGB24);
    const CairoSurfacePtr layer = Surface(CAIRO_FORMAT_ARGB32);
    for (auto _ : state) {
        Pause(state);
        PixelBands::Draw(
            frame.get(), kContent,
            [&](cairo_t* cr, const PixelBox& band) {
                const CairoSurfacePtr source = PixelBands::Alias(layer.get(), band);
                cairo_set_source_surface(cr, source.get(), 0, 0);
                cairo_paint_with_alpha(cr, 0.5);
            },
            static_cast<int>(state.range(0)));
    }
}

void LayerCleared(benchmark::State& state) {
    const CairoSurfacePtr layer = Surface(CAIRO_FORMAT_ARGB32);
    for (auto _ : state) {
        Pause(state);
        PixelBands::Draw(
            layer.get(), kContent,
            [](cairo_t* cr, const PixelBox&) {
                cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
                cairo_paint(cr);
            },
            static_cast<int>(state.range(0)));
    }
}

void Moved(benchmark::State& state, int dx, int dy) {
    const CairoSurfacePtr frame = Surface(CAIRO_FORMAT_RGB24);
    const PixelBox to{kContent.x0 + dx, kContent.y0 + dy, kContent.x1, kContent.y1};
    for (auto _ : state) {
        Pause(state);
        PixelBands::Move(frame.get(), to, dx, dy, static_cast<int>(state.range(0)));
    }
}

// A list scrolled: its rows move down.
void ViewportMoved(benchmark::State& state) {
    Moved(state, 0, 37);
}

void ViewportMovedSideways(benchmark::State& state) {
    Moved(state, 23, 0);
}

// Bands and whether the pool falls asleep before each pass; a fixed count
// of passes, as a paused clock would make the sleeping ones run for long.
void BandArguments(benchmark::internal::Benchmark* bench) {
    bench->ArgsProduct({{1, 2, 4, 8}, {0, 1}})
        ->ArgNames({"bands", "asleep"})
        ->Iterations(200)
        ->Unit(benchmark::kMicrosecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
}
BENCHMARK(LayerLaidOn)->Apply(BandArguments);
BENCHMARK(LayerCleared)->Apply(BandArguments);
BENCHMARK(ViewportMoved)->Apply(BandArguments);
BENCHMARK(ViewportMovedSideways)->Apply(BandArguments);

}  // namespace
}  // namespace halden::engine
