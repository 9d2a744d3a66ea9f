// The map at 1080 × 1920: one frame (the frame's work and its drawing) with
// the view full of tiles in memory and 1,000 markers, panned a pixel, still,
// panning steadily, pinched to the next zoom and settling on it after the
// fingers lift, a kind of marker filtered off and on, each with the marker
// layer and with the markers drawn straight into the frame; the frames while
// 20 tiles stream in from the dev server and decode; decoding one tile; and
// a pan across the whole region at zoom 13 with a cold memory cache, as a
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
        // At rest: the first frame at a zoom the map's kept picture has not
        // seen paints straight into the frame, the second keeps it.
        Frame();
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

// The times of `count` frames, each after `move(i, map)` (true when it moved
// or changed anything), on a fresh marked map each round; also how many
// frames took over 4 ms and over 16.7 ms, how many of those over 4 ms took
// in tiles that had just arrived (the view moves beyond the tiles brought
// into memory beforehand), and how many frames without a move drew the map
// anew (frames the map asked for itself, and tiles arriving), per round.
template <typename Move>
void CountMovingFrames(benchmark::State& state, int count, Move move) {
    std::vector<double> frames;
    int withTiles = 0, asked = 0, rounds = 0;
    for (auto _ : state) {
        MarkedMap map(state);
        ++rounds;
        for (int i = 0; i < count; ++i) {
            const bool moved = move(i, *map.map);
            const auto tiles = map.map->Tiles()->Revision();
            const auto before = map.map->Revision();
            frames.push_back(map.Frame());
            withTiles += frames.back() > 4 && tiles != map.map->Tiles()->Revision();
            asked += !moved && before != map.map->Revision();
        }
    }
    state.counters["asked_frames"] = static_cast<double>(asked) / rounds;
    const auto over = [&](double ms) {
        return static_cast<double>(
            std::count_if(frames.begin(), frames.end(), [ms](double f) { return f > ms; }));
    };
    state.counters["over_4ms"] = over(4);
    state.counters["over_4ms_new_tiles"] = withTiles;
    state.counters["over_16.7ms"] = over(16.7);
    CountDistribution(state, frames);
}

// A steady drag of 12 units a frame down and to the right for 60 frames
// and back, four times, the markers in view all along; the layer is drawn
// again each time the view leaves its margin.
void PanningFramesWithMarkers(benchmark::State& state) {
    CountMovingFrames(state, 480, [](int i, platform::TileMap& map) {
        const float step = i % 120 < 60 ? 12 : -12;
        map.Camera().Pan({step, step / 2});
        return true;
    });
}
BENCHMARK(PanningFramesWithMarkers)
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A pinch from zoom 13 to 14 over 30 frames, then the frame at rest that
// draws the markers sharp at the new zoom.
void PinchFramesWithMarkers(benchmark::State& state) {
    CountMovingFrames(state, 31, [](int i, platform::TileMap& map) {
        if (i < 30) {
            map.Camera().ZoomAround(13 + (i + 1) / 30.0, {540, 960});
        }
        return i < 30;
    });
}
BENCHMARK(PinchFramesWithMarkers)
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A pinch from zoom 13 to 13.6 over 20 frames; then the fingers lift, the
// zoom eases onto 14, and the map rests while its markers are drawn sharp at
// the new zoom: 100 frames in all.
void ZoomSettleFramesWithMarkers(benchmark::State& state) {
    CountMovingFrames(state, 100, [](int i, platform::TileMap& map) {
        if (i < 20) {
            map.Camera().ZoomAround(13 + 0.6 * (i + 1) / 20.0, {300, 700});
        } else if (i == 20) {
            map.Inertia().Release(14);
        }
        return i <= 20 || map.Inertia().Coasting();
    });
}
BENCHMARK(ZoomSettleFramesWithMarkers)
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// One kind of eight filtered off and, 40 frames later, on again, as the
// occurrences screen's filter does it: the kind's markers hidden or shown
// and the centre nudged by a hundred-thousandth of a degree; 80 frames in
// all, with nothing else moving.
void FilterFramesWithMarkers(benchmark::State& state) {
    CountMovingFrames(state, 80, [](int i, platform::TileMap& map) {
        if (i % 40 != 0) {
            return false;
        }
        for (int m = 0; m < map.Count(); m += 8) {
            map.At(m).SetScale(i == 0 ? 0 : 1);
        }
        const engine::Vector2 centre = map.GetPosition();
        map.SetPosition({centre.x + (i == 0 ? 1e-5f : -1e-5f), centre.y});
        return true;
    });
}
BENCHMARK(FilterFramesWithMarkers)
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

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
