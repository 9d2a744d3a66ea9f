// The map at 1080 × 1920: one frame (the frame's work and its drawing) with
// the view full of tiles in memory and 1,000 markers, panned a pixel, still,
// panning steadily and pinched to the next zoom, each with the marker layer
// and with the markers drawn straight into the frame; the frames while 20
// tiles stream in from the dev server and decode; decoding one tile; and a
// pan across the whole region at zoom 13 with a cold memory cache, as a
// distribution of frame times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "app/DevServer.h"
#include "app/ServeCommand.h"
#include "app/TileRenderer.h"
#include "engine/Canvas.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "platform/Assets.h"
#include "platform/CurlHttp.h"
#include "platform/RegionData.h"
#include "platform/Services.h"
#include "platform/TileDecoder.h"
#include "platform/TileMap.h"
#include "platform/WebMercator.h"

namespace halden {
namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// A scene holding only the map, as a screen would show it full-size.
struct MapScene {
    explicit MapScene(const std::string& tileUrl, bool markerLayer = true) {
        scene.AddFrameHook([this] { http.Poll(); });
        engine::Node& canvas = scene.Root().CreateChild("Canvas");
        canvas.AddComponent<engine::Canvas>();
        platform::TileMap::Setup setup;
        setup.tileUrl = tileUrl;
        setup.markerLayer = markerLayer;
        map = &platform::TileMap::AttachTo(canvas, setup);
        map->SetZoomRange({9, 18, 1, 20.999f});
        map->SetZoom(13);
        map->SetPosition({-16.915f, 32.651f});
    }
    // The frame loop's work and the drawing of one frame.
    double Frame() {
        const auto start = Clock::now();
        scene.Tick(scene.FrameLength());
        const auto ticked = Clock::now();
        renderer.Render(scene);
        const auto drawn = Clock::now();
        tickMs += Milliseconds(ticked - start);
        drawMs += Milliseconds(drawn - ticked);
        ++frames;
        return Milliseconds(drawn - start);
    }
    void ResetTimes() {
        tickMs = drawMs = 0;
        frames = 0;
    }
    void Settle() {
        while (map->Tiles()->Busy()) {
            http.WaitForActivity(0.005);
            Frame();
        }
    }
    void AddMarkers(int count) {
        std::mt19937 random(17);
        std::uniform_real_distribution<float> x(0, 1080), y(0, 1920);
        const engine::Sprite pin{
            "pin", platform::Assets::Path("art/ui/civil-protection.svg").string(), 80, 96};
        for (int i = 0; i < count; ++i) {
            map->Create(map->Camera().ToPosition({x(random), y(random)}), pin, "", i);
        }
    }

    platform::CurlHttp http;
    platform::ServicesScope services{{.http = &http}};
    engine::Scene scene;
    engine::Renderer renderer{1080, 1920};
    platform::TileMap* map = nullptr;
    double tickMs = 0;
    double drawMs = 0;
    int frames = 0;
};

DevServer& Server() {
    static DevServer* server = [] {
        auto* started = new DevServer(ServeCommand::DefaultContent(), "q7Hn2Lm9XaB");
        started->Start();
        return started;
    }();
    return *server;
}

std::string TileUrl() {
    std::string url = Server().TileUrl();
    return url.replace(url.find("{style}"), 7, "terrain");
}

// The frame-time distribution of `frames` in milliseconds, as counters.
void CountDistribution(benchmark::State& state, std::vector<double> frames) {
    std::sort(frames.begin(), frames.end());
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["p50_ms"] = frames[frames.size() / 2];
    state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
    state.counters["max_ms"] = frames.back();
}

// A map at zoom 13 with its tiles in memory and range(0) markers; range(1)
// 1 draws them through the marker layer, 0 straight into every frame.
struct MarkedMap : MapScene {
    explicit MarkedMap(benchmark::State& state) : MapScene(TileUrl(), state.range(1) != 0) {
        Settle();
        AddMarkers(static_cast<int>(state.range(0)));
        Frame();
        ResetTimes();
    }
    void Count(benchmark::State& state) const {
        state.counters["markers"] = map->Count();
        state.counters["tick_ms"] = tickMs / frames;
        state.counters["draw_ms"] = drawMs / frames;
    }
};

void FrameWithCachedTilesAndMarkers(benchmark::State& state) {
    MarkedMap map(state);
    float step = 1;
    for (auto _ : state) {
        // A small pan keeps the frame from being skipped as unchanged.
        map.map->Camera().Pan({step, 0});
        step = -step;
        benchmark::DoNotOptimize(map.Frame());
    }
    map.Count(state);
}
BENCHMARK(FrameWithCachedTilesAndMarkers)
    ->ArgsProduct({{1000, 0}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);

// Nothing moves; the map is asked to draw again, as when a control over it
// changes.
void StillFrameWithMarkers(benchmark::State& state) {
    MarkedMap map(state);
    for (auto _ : state) {
        map.map->Redraw();
        benchmark::DoNotOptimize(map.Frame());
    }
    map.Count(state);
}
BENCHMARK(StillFrameWithMarkers)
    ->ArgsProduct({{1000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);

// The times of `count` frames, each after `move(i, camera)`, on a fresh
// marked map each round.
template <typename Move>
void CountMovingFrames(benchmark::State& state, int count, Move move) {
    std::vector<double> frames;
    for (auto _ : state) {
        MarkedMap map(state);
        for (int i = 0; i < count; ++i) {
            move(i, map.map->Camera());
            frames.push_back(map.Frame());
        }
    }
    CountDistribution(state, frames);
}

// A steady drag of 12 units a frame down and to the right for 60 frames
// and back, four times, the markers in view all along; the layer is drawn
// again each time the view leaves its margin.
void PanningFramesWithMarkers(benchmark::State& state) {
    CountMovingFrames(state, 480, [](int i, platform::MapCamera& camera) {
        const float step = i % 120 < 60 ? 12 : -12;
        camera.Pan({step, step / 2});
    });
}
BENCHMARK(PanningFramesWithMarkers)
    ->ArgsProduct({{1000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A pinch from zoom 13 to 14 over 30 frames, then the frame at rest that
// draws the markers sharp at the new zoom.
void PinchFramesWithMarkers(benchmark::State& state) {
    CountMovingFrames(state, 31, [](int i, platform::MapCamera& camera) {
        if (i < 30) {
            camera.ZoomAround(13 + (i + 1) / 30.0, {540, 960});
        }
    });
}
BENCHMARK(PinchFramesWithMarkers)
    ->ArgsProduct({{1000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A new map type each round: its tiles are not in memory. The frames run
// back to back while the tiles come; none of them waits for the network.
void FramesWhileTilesStreamIn(benchmark::State& state) {
    MapScene map(TileUrl());
    map.map->SetZoom(14);
    // On a column edge and a row's middle, the view takes 4 × 5 tiles.
    double longitude = 0, latitude = 0;
    platform::WebMercator::ToPosition({7422 * 256.0, 6618.5 * 256}, 14, longitude, latitude);
    map.map->SetPosition({static_cast<float>(longitude), static_cast<float>(latitude)});
    map.Settle();
    std::vector<double> frames;
    std::size_t tiles = 0;
    const char* types[] = {"google.satellite", "google.relief"};
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        map.map->SetMapType(types[round++ % 2]);
        state.ResumeTiming();
        tiles = map.map->Camera().VisibleTiles().size();
        do {
            frames.push_back(map.Frame());
        } while (map.map->Tiles()->Busy());
    }
    state.counters["tiles"] = static_cast<double>(tiles);
    CountDistribution(state, frames);
}
BENCHMARK(FramesWhileTilesStreamIn)->Unit(benchmark::kMillisecond)->Iterations(20);

void DecodeOneTile(benchmark::State& state) {
    TileRenderer renderer(platform::RegionData::Quenby());
    const std::string png = renderer.Render("terrain", {13, 3711, 3309});
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::TileDecoder::Decode(png));
    }
    state.counters["bytes"] = static_cast<double>(png.size());
}
BENCHMARK(DecodeOneTile)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);

// West to east across the main island at zoom 13, 16 units a frame, the
// memory cache cold and the tiles coming from the dev server.
void PanAcrossTheRegion(benchmark::State& state) {
    std::vector<double> frames;
    for (auto _ : state) {
        MapScene map(TileUrl());
        map.map->SetPosition({-17.27f, 32.75f});
        map.Frame();
        while (map.map->GetPosition().x < -16.65f) {
            map.map->Camera().Pan({-16, 0});
            frames.push_back(map.Frame());
        }
        map.Settle();
    }
    CountDistribution(state, frames);
    state.counters["over_16.7ms"] = static_cast<double>(
        std::count_if(frames.begin(), frames.end(), [](double f) { return f > 16.7; }));
}
BENCHMARK(PanAcrossTheRegion)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace halden
