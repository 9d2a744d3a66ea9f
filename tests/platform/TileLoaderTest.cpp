// Tiles against a real server on loopback: the disk cache across restarts
// and ages, damaged cache files, failures with their back-off, cancelling
// tiles that left the view, the cap on transfers, the fallbacks drawn while
// a tile is missing, and the key kept out of every log line.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SpriteCache.h"
#include "platform/CurlHttp.h"
#include "platform/PngBytes.h"
#include "platform/Services.h"
#include "platform/TileLoader.h"
#include "platform/TileMap.h"
#include "support/LoopbackServer.h"
#include "support/TemporaryFolder.h"

namespace halden::platform {
namespace {

// One-colour PNG tile.
std::string PngTile(double r, double g, double b) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 256, 256);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Encoded before the surface is destroyed; the string holds its own bytes, so callers have
    // nothing of cairo's to release.
    std::string png = PngBytes::Of(surface);
    cairo_surface_destroy(surface);
    return png;
}

// The real service, with the transfers it started and cancelled counted.
class CountingHttp : public Http {
  public:
    // An id stays in `running` until it is taken or cancelled, so a finished transfer nobody has
    // collected still counts towards `most`, the highest number held at one time.
    Id Send(HttpRequest request) override {
        const Id id = inner.Send(std::move(request));
        running.insert(id);
        most = std::max(most, running.size());
        ++sent;
        return id;
    }
    bool IsDone(Id id) const override { return inner.IsDone(id); }
    HttpResponse Take(Id id) override {
        running.erase(id);
        return inner.Take(id);
    }
    // Kept as a set of ids, so cancelling the same transfer twice counts once.
    void Cancel(Id id) override {
        running.erase(id);
        cancelled.insert(id);
        inner.Cancel(id);
    }
    void Poll() override { inner.Poll(); }
    bool InFlight() const override { return inner.InFlight(); }
    void WaitForActivity(double seconds) override { inner.WaitForActivity(seconds); }

    CurlHttp inner;
    std::set<Id> running;
    std::set<Id> cancelled;
    std::size_t most = 0;
    int sent = 0;
};

// A loopback tile server whose answer depends on the zoom level alone. Its handlers run on the
// server's threads while the test reads the counts from its own, so the counts are kept under a
// mutex and the release flag is atomic.
class TileServer {
  public:
    // Answers /tiles/{z}/{x}/{y}.png with `answer(z)`: status, body, max-age.
    struct Answer {
        int status = 200;
        std::string body;
        std::string cacheControl;
        // Holds the answer back until the TileServer is destroyed or five real seconds pass; the
        // request is counted all the same.
        bool stall = false;
    };
    explicit TileServer(std::function<Answer(int z)> answer) : answer_(std::move(answer)) {
        // One request per connection: httplib keeps a worker on a connection while it is kept
        // alive, and idle ones would take workers from other requests.
        server_.Server().set_keep_alive_max_count(1);
        server_.Server().Get(
            R"(/tiles/(\d+)/(\d+)/(\d+)\.png)",
            [this](const httplib::Request& request, httplib::Response& response) {
                const int z = std::stoi(request.matches[1]);
                {
                    // Counted before the answer is made, so a stalled request already shows in
                    // Hits. The lock ends before `answer_` runs, otherwise one stalled tile would
                    // block every other request and the test's own reads. `answer_` may therefore
                    // run on several threads at the same time.
                    std::lock_guard lock(mutex_);
                    ++hits_[z];
                    keys_.push_back(request.get_param_value("key"));
                }
                const Answer answer = answer_(z);
                if (answer.stall) {
                    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                    while (!released_ && std::chrono::steady_clock::now() < until) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    }
                }
                response.status = answer.status;
                if (!answer.cacheControl.empty()) {
                    response.set_header("Cache-Control", answer.cacheControl);
                }
                response.set_content(answer.body, "image/png");
            });
        server_.Start();
    }
    // The body of a destructor runs before the members are destroyed, so stalled handlers are let
    // go before `server_` is taken down instead of holding it up for the rest of their five
    // seconds.
    ~TileServer() { released_ = true; }

    // The key is part of every address asked for, which gives the log check a word to search for.
    std::string Template() const { return server_.Url("/tiles/{z}/{x}/{y}.png?key=SECRET-KEY"); }
    int Hits(int z) {
        std::lock_guard lock(mutex_);
        // Looking up a level that was never asked for adds it with a count of 0, which is why this
        // method is not const.
        return hits_[z];
    }
    int AllHits() {
        std::lock_guard lock(mutex_);
        int all = 0;
        for (const auto& [z, count] : hits_) {
            all += count;
        }
        return all;
    }

  private:
    std::function<Answer(int)> answer_;
    std::atomic<bool> released_ = false;
    std::mutex mutex_;
    std::map<int, int> hits_;
    std::vector<std::string> keys_;
    // Declared last and so destroyed first: the handlers use the mutex, the counts and the flag
    // above, which must outlive them.
    test::LoopbackServer server_{8};
};

class TileLoaderTest : public ::testing::Test {
  protected:
    // Every loader of a test uses the same cache file, so making a second one acts as a restart.
    // The wall clock, which decides whether a stored tile is too old, stands still at `wallNow`;
    // it is separate from the frame clock `now`.
    std::unique_ptr<TileLoader> Loader(const std::string& url, double wallNow = 1e9) {
        TileLoader::Options options;
        options.wallClock = [wallNow] { return wallNow; };
        auto loader = std::make_unique<TileLoader>(http, options);
        loader->SetSource({url, folder / "tiles.mbtiles", {}});
        return loader;
    }
    // Frames of 1/60 s on the loader's clock until `done` or a few real seconds.
    bool RunUntil(TileLoader& loader, const std::vector<TileKey>& tiles,
                  const std::function<bool()>& done, double virtualSeconds = 60) {
        // Two limits: virtual seconds bound what the loader sees, real ones keep a hung transfer
        // from blocking the run. Reaching either returns false unless `done` has come true by
        // then.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        const double end = now + virtualSeconds;
        while (!done() && now < end && std::chrono::steady_clock::now() < deadline) {
            http.WaitForActivity(0.002);
            http.Poll();
            loader.Want(tiles, now);
            loader.Poll(now);
            // The worker runs in real time while `now` advances by a sixtieth of a second each
            // round; without this pause, virtual seconds would rush past while a tile is still
            // being decoded or stored.
            if (loader.Worker().Busy()) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            now += 1.0 / 60;
        }
        return done();
    }

    test::TemporaryFolder folder;
    CountingHttp http;
    double now = 0;
    const TileKey tile{13, 3711, 3309};
    std::vector<std::string> logged;
    // Declared after `logged`, so the subscription ends before the vector its callback writes to
    // is destroyed.
    engine::LogSubscription log{
        [this](engine::LogLevel, const std::string& text) { logged.push_back(text); }};
};

TEST_F(TileLoaderTest, ATileFetchedOnceIsReadFromDiskAfterARestartWithoutTheServer) {
    {
        TileServer server([](int) {
            return TileServer::Answer{200, PngTile(1, 0, 0), "max-age=3600"};
        });
        auto loader = Loader(server.Template());
        ASSERT_TRUE(RunUntil(*loader, {tile}, [&] { return loader->Find(tile) != nullptr; }));
        EXPECT_EQ(server.Hits(13), 1);
        ASSERT_TRUE(RunUntil(*loader, {tile}, [&] { return !loader->Busy(); }));  // stored
    }
    // Nothing is expected to answer at this address, so the tile can only come from the disk. It
    // is found although the template differs from the one it was fetched with.
    auto restarted = Loader("http://127.0.0.1:9/tiles/{z}/{x}/{y}.png");
    const int sentBefore = http.sent;
    ASSERT_TRUE(RunUntil(*restarted, {tile}, [&] { return restarted->Find(tile) != nullptr; }));
    EXPECT_EQ(http.sent, sentBefore);  // never asked the network
    const TileSurface surface = restarted->Find(tile);
    EXPECT_EQ(cairo_image_surface_get_width(surface.get()), 256);
}

TEST_F(TileLoaderTest, AnExpiredTileIsFetchedAgain) {
    TileServer server([](int) {
        return TileServer::Answer{200, PngTile(0, 1, 0), "public, max-age=60"};
    });
    {
        auto loader = Loader(server.Template(), 1000);
        ASSERT_TRUE(
            RunUntil(*loader, {tile}, [&] { return loader->Find(tile) && !loader->Busy(); }));
    }
    {
        // Stored at 1000 with a max-age of 60, the tile is good until 1060: the loader at 1059
        // reads it from disk, and the one at 1061 asks the server a second time.
        auto fresh = Loader(server.Template(), 1059);
        ASSERT_TRUE(RunUntil(*fresh, {tile}, [&] { return fresh->Find(tile) && !fresh->Busy(); }));
        EXPECT_EQ(server.Hits(13), 1);
    }
    auto late = Loader(server.Template(), 1061);
    ASSERT_TRUE(RunUntil(*late, {tile}, [&] { return server.Hits(13) == 2 && !late->Busy(); }));
    EXPECT_NE(late->Find(tile), nullptr);
}

TEST_F(TileLoaderTest, ADamagedCacheFileIsSetAsideAndRebuilt) {
    TileServer server([](int) { return TileServer::Answer{200, PngTile(0, 0, 1), ""}; });
    {
        auto loader = Loader(server.Template());
        ASSERT_TRUE(
            RunUntil(*loader, {tile}, [&] { return loader->Find(tile) && !loader->Busy(); }));
    }
    const auto file = folder / "tiles.mbtiles";
    const auto size = std::filesystem::file_size(file);
    const std::function<void()> damages[] = {
        [&] { std::filesystem::resize_file(file, size / 2); },
        [&] { std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a database at all"; },
        [&] {
            // Opened for reading and writing without truncation, so just 4096 bytes in the middle
            // change and the file keeps its header.
            std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
            out.seekp(static_cast<std::streamoff>(size / 2));
            out << std::string(4096, '\x5a');
        },
    };
    for (const auto& damage : damages) {
        damage();
        // Each round damages the file rebuilt by the round before, so the copy set aside earlier
        // is removed first; otherwise the check below would pass on the old one.
        std::filesystem::remove(file.string() + ".corrupt");
        const int hits = server.Hits(13);
        auto loader = Loader(server.Template());
        ASSERT_TRUE(
            RunUntil(*loader, {tile}, [&] { return loader->Find(tile) && !loader->Busy(); }));
        EXPECT_EQ(server.Hits(13), hits + 1);  // fetched again, and kept
        EXPECT_TRUE(std::filesystem::exists(file.string() + ".corrupt"));
        // The loader lets go of the file before it is opened again. Reading through a separate
        // cache shows that the tile reached the disk and not just the loader's memory.
        loader.reset();
        TileDiskCache reopened(file, TileDiskCache::Mode::Cache);
        EXPECT_TRUE(reopened.Get(tile).has_value());
    }
}

TEST_F(TileLoaderTest, AFailedTileIsRetriedAfterABackOffNotEveryFrame) {
    // Two error statuses, a PNG cut short, a body that is no PNG, and a good tile that stalls. The
    // last would be shown if it were waited for, so finding no tile proves that the loader gave up
    // on it.
    const TileServer::Answer failures[] = {{404, "no such tile", ""},
                                           {500, "broken", ""},
                                           {200, PngTile(1, 1, 0).substr(0, 300), ""},
                                           {200, "GIF89a not a tile", ""},
                                           {200, PngTile(1, 1, 0), "", true}};
    for (const auto& failure : failures) {
        TileServer server([&](int) { return failure; });
        auto loader = Loader(server.Template());
        const double start = now;
        // The server counts a request on arrival, so the hit alone does not mean failure; `Busy`
        // turning false marks the moment the loader is done with it.
        ASSERT_TRUE(RunUntil(
            *loader, {tile}, [&] { return server.Hits(13) == 1 && !loader->Busy(); }, 30))
            << failure.status;
        EXPECT_EQ(loader->Find(tile), nullptr);
        // A few seconds of frames: nothing asked again until the back-off ends.
        const double failedAt = now;
        RunUntil(
            *loader, {tile}, [] { return false; }, 1.5);
        EXPECT_EQ(server.Hits(13), 1) << failure.status;
        ASSERT_TRUE(RunUntil(
            *loader, {tile}, [&] { return server.Hits(13) == 2; }, 10))
            << failure.status;
        // The back-off is about two virtual seconds: no second request within 1.5, then one no
        // sooner than 1.9. The slack allows for `failedAt` being noted a few frames after the
        // failure itself.
        EXPECT_GE(now - failedAt, 1.9);
        EXPECT_LT(now - start, failure.stall ? 60 : 10);
    }
    for (const std::string& line : logged) {
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
    }
}

TEST_F(TileLoaderTest, NeverMoreThanSixInFlightAndTilesThatLeaveAreCancelled) {
    TileServer server([](int) { return TileServer::Answer{200, PngTile(1, 0, 1), "", true}; });
    auto loader = Loader(server.Template());
    std::vector<TileKey> first, second;
    for (int i = 0; i < 12; ++i) {
        first.push_back({13, 3700 + i, 3309});
        // Row 3320 shares no tile with row 3309, so the change of view leaves none of the first
        // six transfers wanted.
        second.push_back({13, 3700 + i, 3320});
    }
    ASSERT_TRUE(RunUntil(
        *loader, first, [&] { return server.AllHits() == 6; }, 5));
    // Half a second more, 30 frames, in which a seventh transfer would show itself. All answers
    // stall, so no place falls free by itself.
    RunUntil(
        *loader, first, [] { return false; }, 0.5);
    EXPECT_EQ(http.most, 6u);
    EXPECT_EQ(loader->InFlight(), 6);
    EXPECT_TRUE(http.cancelled.empty());
    RunUntil(
        *loader, second, [] { return false; }, 0.2);
    EXPECT_EQ(http.cancelled.size(), 6u);
    // The peak is still six after the change of view, so the old transfers were cancelled before
    // new ones were sent; the other order would have raised it.
    EXPECT_EQ(http.most, 6u);
    EXPECT_EQ(loader->InFlight(), 6);  // the new view's tiles took the places
}

// Painted maps: a tile that fails shows its parent's part, or the outline.
class TileFallbackTest : public TileLoaderTest {
  protected:
    TileMap& MakeMap(const std::string& url, int zoom = 13) {
        // Finished transfers are collected by the scene's own frames, so `Frames` only waits for
        // activity and does not poll.
        scene.AddFrameHook([this] { http.Poll(); });
        engine::Node& canvas = scene.Root().CreateChild("Canvas");
        canvas.AddComponent<engine::Canvas>();
        TileMap::Setup setup;
        setup.tileUrl = url;
        setup.cacheFolder = folder / "cache";
        TileMap& map = TileMap::AttachTo(canvas, setup);
        map.SetZoomRange({1, 20, 1, 20.999f});
        map.SetZoom(zoom);
        map.SetPosition({-16.91f, 32.65f});
        return map;
    }
    // The colour at the centre of a 1080 × 1920 painting.
    std::uint32_t CentrePixel(TileMap& map) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1080, 1920);
        cairo_t* cr = cairo_create(surface);
        engine::SpriteCache sprites;
        map.Paint(cr, 1080, 1920, 1, sprites);
        cairo_destroy(cr);
        // Cairo requires a flush before the pixels are read directly.
        cairo_surface_flush(surface);
        const auto* row =
            cairo_image_surface_get_data(surface) + 960 * cairo_image_surface_get_stride(surface);
        // RGB24 uses 32 bits a pixel and leaves the top eight undefined, hence the mask. Row 960
        // and column 540 are the middle of 1080 × 1920.
        const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[540] & 0xFFFFFF;
        cairo_surface_destroy(surface);
        return pixel;
    }
    // Frames until `done`, or a few real seconds: the workers write to disk
    // and a busy machine may make them slow.
    void FramesUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Frames(1);
        }
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            http.WaitForActivity(0.002);
            // The scene's clock moves by one frame however long the step takes; the short waits
            // around it give the server and the workers real time to get on.
            scene.Tick(scene.FrameLength());
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }

    engine::Scene scene;
    ServicesScope services{{.http = &http}};
};

TEST_F(TileFallbackTest, AMissingTileShowsItsParentScaledUp) {
    TileServer server([](int z) {
        return z == 12 ? TileServer::Answer{200, PngTile(1, 0, 0), ""}
                       : TileServer::Answer{404, "", ""};
    });
    // The parent's tiles are asked for by the view at zoom 12 first.
    TileMap& map = MakeMap(server.Template(), 12);
    EXPECT_NE(CentrePixel(map), 0xFF0000u);  // nothing loaded yet: the outline
    FramesUntil([&] { return map.Tiles()->Find({12, 1855, 1654}) != nullptr; });
    // `FramesUntil` gives no sign of running out of time, so its condition is checked again here.
    ASSERT_NE(map.Tiles()->Find({12, 1855, 1654}), nullptr);
    map.SetZoom(13);
    const int inView = static_cast<int>(map.Camera().VisibleTiles().size());
    // At least, not exactly: a tile that failed early may be asked for again before the last one
    // has been.
    FramesUntil([&] { return server.Hits(13) >= inView && !map.Tiles()->Busy(); });
    EXPECT_GE(server.Hits(13), inView);  // every tile of the view was asked for, and failed
    EXPECT_EQ(map.Tiles()->Find(tile), nullptr);
    // Halving 3711 and 3309 gives 1855 and 1654, the red tile loaded at zoom 12. The centre's own
    // tile is missing, so red here can only be that parent drawn larger.
    EXPECT_EQ(CentrePixel(map), 0xFF0000u);
}

// A player that sleeps while the scene is idle must keep stepping a map
// whose tiles are still with the workers, or they show only at the next touch.
TEST_F(TileFallbackTest, TilesOnTheirWayKeepTheSceneAwakeUntilTheyAreIn) {
    TileServer server([](int) { return TileServer::Answer{200, PngTile(1, 0, 0), ""}; });
    TileMap& map = MakeMap(server.Template());
    Frames(1);
    ASSERT_TRUE(map.Tiles()->Busy());
    // Due at the present time means that the scene wants another step at once; infinity, below,
    // means that it may sleep until something else wakes it.
    EXPECT_EQ(scene.NextDueTime(), scene.Time());
    FramesUntil([&] { return !map.Tiles()->Busy(); });
    ASSERT_FALSE(map.Tiles()->Busy());
    EXPECT_EQ(scene.NextDueTime(), std::numeric_limits<double>::infinity());
}

TEST_F(TileFallbackTest, WithoutAnyTileTheRegionsOutlineIsDrawn) {
    TileServer server([](int) { return TileServer::Answer{500, "", ""}; });
    TileMap& map = MakeMap(server.Template());
    // Time for the requests to go out and fail. How many have done so does not matter, as no
    // answer ever brings a tile.
    Frames(30);
    const std::uint32_t land = CentrePixel(map);  // Harbourton is on land
    map.SetPosition({-16.5f, 32.5f});             // open sea
    scene.RunFrames(1);
    const std::uint32_t sea = CentrePixel(map);
    EXPECT_NE(land, sea);
    EXPECT_EQ(sea, 0xABD4EEu);  // the terrain style's sea
}

}  // namespace
}  // namespace halden::platform
