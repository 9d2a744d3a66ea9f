// The map's marker layer against markers drawn straight into the frame: two
// maps alike in all but the layer, moved alike, must show the same pixels in
// every still frame, and a frame that could only shift or scale the layer is
// followed by a sharp one without anything else changing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "platform/Assets.h"
#include "platform/CurlHttp.h"
#include "platform/PngBytes.h"
#include "platform/Services.h"
#include "platform/TileMap.h"
#include "support/LoopbackServer.h"

namespace halden::platform {
namespace {

using engine::Vector2;

// Tiles of a colour of their own each, on loopback; at `onlyZoom` alone
// when it is given, so that ancestors stand in for the others.
class ColouredTiles {
  public:
    explicit ColouredTiles(int onlyZoom = -1) {
        server_.Server().Get(
            R"(/tiles/(\d+)/(\d+)/(\d+)\.png)",
            [onlyZoom](const httplib::Request& request, httplib::Response& response) {
                if (onlyZoom >= 0 && std::stoi(request.matches[1]) != onlyZoom) {
                    response.status = 404;
                    return;
                }
                const int x = std::stoi(request.matches[2]);
                const int y = std::stoi(request.matches[3]);
                response.set_content(Tile(x, y), "image/png");
            });
        server_.Start();
    }
    std::string Template() const { return server_.Url("/tiles/{z}/{x}/{y}.png"); }

  private:
    static std::string Tile(int x, int y) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 256, 256);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, (x % 5) / 5.0, (y % 7) / 7.0, 0.5);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, 20, 20, 30, 30);  // a mark, to show where it lands
        cairo_fill(cr);
        cairo_destroy(cr);
        std::string png = PngBytes::Of(surface);
        cairo_surface_destroy(surface);
        return png;
    }

    // A thread for each transfer both maps may have in flight.
    test::LoopbackServer server_{16};
};

// A full-screen map (its outline, or tiles from `tiles`) with 300
// overlapping markers of two pictures, so that their order shows, drawn at
// `width` × `height`.
struct MarkerMap {
    MarkerMap(bool layer, int width, int height, const std::string& tiles = {}, int zoom = 13)
        : renderer(width, height) {
        scene.AddFrameHook([this] { http.Poll(); });
        engine::Node& canvas = scene.Root().CreateChild("Canvas");
        canvas.AddComponent<engine::Canvas>();
        TileMap::Setup setup;
        setup.webBase = "http://127.0.0.1:9/maps";
        setup.tileUrl = tiles;
        setup.markerLayer = layer;
        map = &TileMap::AttachTo(canvas, setup);
        map->SetZoomRange({9, 18, 1, 20.999f});
        map->SetZoom(zoom);
        map->SetPosition({-16.91f, 32.65f});
        scene.RunFrames(1);
        std::mt19937 random(5);
        std::uniform_real_distribution<float> x(-200, 1280), y(-200, 2120);
        const engine::Sprite pictures[] = {
            {"a", Assets::Path("art/ui/civil-protection.svg").string(), 80, 96},
            {"b", Assets::Path("art/ui/sos-call.svg").string(), 90, 90}};
        for (int i = 0; i < 300; ++i) {
            map->Create(map->Camera().ToPosition({x(random), y(random)}), pictures[i % 2], "", i);
        }
        Frame();
    }
    void Frame() {
        scene.RunFrames(1);
        renderer.Render(scene);
    }
    // Whether the map wants another frame (tiles on their way, work ahead).
    bool Asks() const { return scene.NextDueTime() <= scene.Time(); }
    std::vector<unsigned char> Pixels() {
        cairo_surface_t* frame = renderer.Surface();
        cairo_surface_flush(frame);
        const unsigned char* data = cairo_image_surface_get_data(frame);
        return {data, data + cairo_image_surface_get_stride(frame) *
                                 cairo_image_surface_get_height(frame)};
    }

    CurlHttp http;
    ServicesScope services{{.http = &http}};
    engine::Scene scene;
    engine::Renderer renderer;
    TileMap* map = nullptr;
};

struct Difference {
    int largest = 0;  // the largest difference of one channel
    long pixels = 0;  // pixels differing at all
    long far = 0;     // pixels differing by more than a quarter of a channel
};

Difference Compare(cairo_surface_t* a, cairo_surface_t* b) {
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    Difference difference;
    const int height = cairo_image_surface_get_height(a),
              stride = cairo_image_surface_get_stride(a);
    const unsigned char* pa = cairo_image_surface_get_data(a);
    const unsigned char* pb = cairo_image_surface_get_data(b);
    for (int row = 0; row < height; ++row) {
        for (int byte = 0; byte < cairo_image_surface_get_width(a) * 4; byte += 4) {
            int pixel = 0;
            for (int c = 0; c < 4; ++c) {
                const int at = row * stride + byte + c;
                pixel = std::max(pixel, std::abs(pa[at] - pb[at]));
            }
            difference.largest = std::max(difference.largest, pixel);
            difference.pixels += pixel > 0;
            difference.far += pixel > 64;
        }
    }
    return difference;
}

// Frames of one map until its tiles are in and it asks for no more.
void SettleMap(MarkerMap& map) {
    for (int i = 0; i < 2000 && map.Asks(); ++i) {
        map.http.WaitForActivity(0.005);
        map.Frame();
    }
    EXPECT_FALSE(map.Asks()) << "the map never settled";
}

class MapMarkerLayerTest : public ::testing::TestWithParam<std::pair<int, int>> {
  protected:
    // Both maps again, on tiles.
    void OnTiles(const std::string& tiles) {
        layered = std::make_unique<MarkerMap>(true, GetParam().first, GetParam().second, tiles);
        direct = std::make_unique<MarkerMap>(false, GetParam().first, GetParam().second, tiles);
    }
    // Frames of both until their tiles are in and neither asks for more.
    void Settle() {
        for (int i = 0; i < 2000; ++i) {
            if (!layered->Asks() && !direct->Asks()) {
                return;
            }
            layered->http.WaitForActivity(0.005);
            Both([](TileMap&) {});
        }
        ADD_FAILURE() << "the maps never settled";
    }
    void ExpectSame(const char* what) {
        const Difference d = Compare(layered->renderer.Surface(), direct->renderer.Surface());
        // Markers blended into the layer first and then over the map round
        // their edges' blending a unit differently than blended one by one.
        EXPECT_LE(d.largest, 2) << what;
        EXPECT_LT(d.pixels, total / 100) << what;
    }
    // Moves both maps alike and draws a frame of each.
    template <typename Move>
    void Both(Move move) {
        for (MarkerMap* m : {layered.get(), direct.get()}) {
            move(*m->map);
            m->Frame();
        }
    }
    // Frames with nothing moved: after a scaled one, or a change of
    // markers, the layered map asks for them by itself, a few, until it is
    // drawn sharp; how many it asked for, and how many of them it was drawn
    // anew in.
    int RestFrames(const char* what, int* drawn = nullptr) {
        int asked = 0;
        for (; asked < 100 && layered->Asks(); ++asked) {
            const std::uint64_t before = layered->map->Revision();
            layered->Frame();
            if (drawn && layered->map->Revision() != before) {
                ++*drawn;
            }
        }
        direct->Frame();
        EXPECT_LT(asked, 100) << what;
        return asked;
    }
    void Rest(bool askedFor, const char* what) {
        EXPECT_EQ(RestFrames(what) > 0, askedFor) << what;
        ExpectSame(what);
    }

    std::unique_ptr<MarkerMap> layered =
        std::make_unique<MarkerMap>(true, GetParam().first, GetParam().second);
    std::unique_ptr<MarkerMap> direct =
        std::make_unique<MarkerMap>(false, GetParam().first, GetParam().second);
    long total = static_cast<long>(GetParam().first) * GetParam().second;
};

TEST_P(MapMarkerLayerTest, StillFramesMatchMarkersDrawnDirectly) {
    ExpectSame("first frame");
    // Whole device pixels at either size: the layer is only moved.
    Both([](TileMap& map) { map.Camera().Pan({-64, 38}); });
    ExpectSame("whole-pixel pan");
    Rest(false, "after a whole-pixel pan");
    // Beyond the margin: drawn again.
    Both([](TileMap& map) { map.Camera().Pan({700, -900}); });
    ExpectSame("pan out of the margin");
    // A pinch's fractional zoom, then the level it settles on.
    Both([](TileMap& map) { map.Camera().ZoomAround(13.4, {300, 700}); });
    Both([](TileMap& map) { map.Camera().ZoomAround(14, {300, 700}); });
    Rest(true, "settled on a new zoom");
    // A marker moved, hidden and added: drawn again within a few frames.
    Both([](TileMap& map) {
        map.At(3).SetPosition(map.Camera().ToPosition({540, 960}));
        map.At(8).SetScale(0);
        map.Create(map.Camera().ToPosition({560, 980}), std::nullopt, "", 999);
    });
    RestFrames("markers changed");
    ExpectSame("markers changed");
}

// Past the first view's chunks on tiles (copied pixel for pixel, where an
// outline cut and painted again can round its edges a shade differently),
// every frame on chunks drawn ahead of the pan and strips painted into the
// kept picture; then a pinch out, whose chunks come a few a frame.
TEST_P(MapMarkerLayerTest, ChunksDrawnAheadAndAfterAPinchMatch) {
    ColouredTiles tiles;
    OnTiles(tiles.Template());
    Settle();
    for (int i = 0; i < 8; ++i) {
        Both([](TileMap& map) { map.Camera().Pan({-70, -90}); });
        Settle();
        ExpectSame("panning");
    }
    Rest(false, "after the pan");
    // A fraction of a unit: shown on the view's pixel grid, so the layer and
    // the picture are only moved.
    Both([](TileMap& map) { map.Camera().Pan({10.3f, -3.7f}); });
    Rest(false, "after a fractional pan");
    for (int i = 1; i <= 10; ++i) {
        Both([i](TileMap& map) { map.Camera().ZoomAround(13 - 0.14 * i, {200, 1500}); });
    }
    Both([](TileMap& map) { map.Camera().ZoomAround(12, {200, 1500}); });
    Settle();
    ExpectSame("settled after a pinch out");
    Both([](TileMap& map) { map.Camera().Pan({512, 800}); });
    Settle();
    ExpectSame("panned after the pinch");
}

// Ancestors scaled up while the zoom moves are drawn roughly, and smoothly
// at the first frame at rest, which the map asks for by itself.
TEST_P(MapMarkerLayerTest, AncestorsMovingRoughlyAreSmoothAtRest) {
    ColouredTiles tiles(13);
    OnTiles(tiles.Template());
    Settle();
    Both([](TileMap& map) { map.Camera().ZoomAround(14.5, {540, 960}); });
    std::vector<unsigned char> moving;
    cairo_surface_t* frame = direct->renderer.Surface();
    cairo_surface_flush(frame);
    const unsigned char* data = cairo_image_surface_get_data(frame);
    moving.assign(data, data + cairo_image_surface_get_stride(frame) * GetParam().second);
    Settle();
    Rest(false, "smooth at rest");
    cairo_surface_flush(frame);
    data = cairo_image_surface_get_data(frame);
    EXPECT_FALSE(std::equal(moving.begin(), moving.end(), data))
        << "the frame at rest smoothed the ancestors";
}

// Nothing moved but the map asked to draw again; a line added; tiles
// arriving while the map pans by whole pixels and rests: what the layered map
// keeps of its last picture matches the map drawn afresh.
TEST_P(MapMarkerLayerTest, KeptPicturesMatchTheMapDrawnAfresh) {
    Both([](TileMap& map) { map.Redraw(); });
    ExpectSame("drawn again unmoved");
    Both([](TileMap& map) {
        map.AddPolyline(
            {{map.Camera().ToPosition({100, 100}), map.Camera().ToPosition({900, 1700})},
             {0.1f, 0.3f, 0.9f, 1},
             12});
    });
    ExpectSame("a line added");
    ColouredTiles tiles;
    OnTiles(tiles.Template());
    for (int i = 0; i < 30; ++i) {
        Both([](TileMap& map) { map.Camera().Pan({-24, 16}); });
    }
    Settle();
    ExpectSame("tiles arrived during a pan");
    Rest(false, "at rest on tiles");
}

// While the zoom moves the layered map shows its picture kept at rest scaled
// (and, zoomed out, the map painted around it): it stands where the tiles
// drawn roughly stand, in again and out past the picture's edges. The
// markers are hidden, as markers scaled with the picture are larger than
// markers drawn at their size.
TEST_P(MapMarkerLayerTest, TheScaledPictureStandsWhereTheMapDoes) {
    ColouredTiles tiles;
    OnTiles(tiles.Template());
    Both([](TileMap& map) {
        for (int m = 0; m < map.Count(); ++m) {
            map.At(m).SetScale(0);
        }
    });
    Settle();
    for (const double zoom : {13.3, 13.1, 12.8, 12.6}) {
        Both([zoom](TileMap& map) { map.Camera().ZoomAround(zoom, {300, 700}); });
        const Difference d = Compare(layered->renderer.Surface(), direct->renderer.Surface());
        EXPECT_LT(d.far, total / 100) << zoom;
    }
    Both([](TileMap& map) { map.Camera().ZoomAround(12, {300, 700}); });
    Settle();
    ExpectSame("at rest after the zoom");
}

// A kind of marker filtered off and on as the occurrences screen does it
// (scales to 0 or 1 and a nudge of the centre), a marker moved while a
// change is still being drawn, and a filter in the middle of a pinch: the
// chunks the markers touch are drawn again over a few frames, and once the
// map asks for no more it matches a drawing afresh.
TEST_P(MapMarkerLayerTest, ChangedMarkersMatchOnceDrawnAgain) {
    ColouredTiles tiles;
    OnTiles(tiles.Template());
    Settle();
    const auto filter = [](bool shown) {
        return [shown](TileMap& map) {
            for (int m = 0; m < map.Count(); m += 8) {
                map.At(m).SetScale(shown ? 1 : 0);
            }
            const Vector2 centre = map.GetPosition();
            map.SetPosition({centre.x + 1e-5f, centre.y});
        };
    };
    Both(filter(false));
    EXPECT_GT(RestFrames("a kind filtered off"), 0) << "drawn over frames";
    ExpectSame("a kind filtered off");
    Both([](TileMap& map) { map.Camera().Pan({-130, 70}); });
    Both(filter(true));
    Both([](TileMap& map) { map.At(5).SetPosition(map.Camera().ToPosition({540, 960})); });
    RestFrames("shown again after a pan");
    ExpectSame("shown again after a pan, a marker moved meanwhile");
    Both([](TileMap& map) { map.Camera().ZoomAround(13.5, {300, 700}); });
    Both(filter(false));
    Both([](TileMap& map) { map.Camera().ZoomAround(14, {300, 700}); });
    Settle();
    ExpectSame("filtered in the middle of a pinch");
}

// The work after a zoom settles (a sharp set of markers, the picture at the
// new zoom) and after a kind is filtered (the chunks it changes, the picture
// over them) is done between frames, a little at each: the map asks to be
// drawn anew once, when the whole new picture is ready, and until then shows
// what it showed, even when drawn again for something else.
TEST_P(MapMarkerLayerTest, WorkAheadIsShownOnceWhole) {
    Both([](TileMap& map) {
        for (int m = 0; m < map.Count(); m += 8) {
            map.At(m).SetScale(0);
        }
    });
    int drawn = 0;
    EXPECT_GT(RestFrames("a kind filtered off", &drawn), 1) << "spread over frames";
    EXPECT_EQ(drawn, 1);
    ExpectSame("a kind filtered off");

    for (int i = 1; i <= 4; ++i) {
        Both([i](TileMap& map) { map.Camera().ZoomAround(13 + 0.25 * i, {300, 700}); });
    }
    const std::vector<unsigned char> scaled = layered->Pixels();
    drawn = 0;
    EXPECT_GT(RestFrames("settled on a new zoom", &drawn), 2) << "spread over frames";
    EXPECT_EQ(drawn, 1);
    ExpectSame("settled on a new zoom");
    EXPECT_FALSE(scaled == layered->Pixels()) << "the sharp picture took the scaled one's place";

    // Zoomed in, the scaled picture covers the view.
    Both([](TileMap& map) { map.Camera().ZoomAround(14.5, {300, 700}); });
    Both([](TileMap& map) { map.Camera().ZoomAround(15, {300, 700}); });
    const std::vector<unsigned char> before = layered->Pixels();
    layered->Frame();
    layered->map->Redraw();
    layered->Frame();
    EXPECT_TRUE(layered->Asks()) << "still working ahead";
    EXPECT_TRUE(before == layered->Pixels()) << "drawn again, it shows the scaled picture";
    RestFrames("settled again");
    ExpectSame("settled again");
}

// Two thousand markers more on one spot make one chunk that alone costs many
// frames' budgets: after a zoom it is drawn sharp a budget at a time, over
// at least as many frames as its markers' pixels take budgets, and then
// matches the same map whose chunks were drawn at once. (So deep a pile of
// blended edges strays further from markers drawn one by one than the other
// cases.)
TEST_P(MapMarkerLayerTest, ACrowdedChunkIsDrawnOverFrames) {
    const engine::Sprite pin{"a", Assets::Path("art/ui/civil-protection.svg").string(), 80, 96};
    const int crowd = 2000;
    const auto addCrowd = [&](TileMap& map) {
        for (int i = 0; i < crowd; ++i) {
            map.Create(map.Camera().ToPosition({500.0f + i % 7, 900.0f + i % 5}), pin, "",
                       1000 + i);
        }
    };
    addCrowd(*layered->map);
    layered->Frame();
    RestFrames("the crowd added");
    layered->map->Camera().ZoomAround(13.5, {500, 900});
    layered->Frame();
    layered->map->Camera().ZoomAround(14, {500, 900});
    layered->Frame();
    const double scale = GetParam().first / 1080.0;
    const long pixels = std::lround(crowd * 80 * scale * std::lround(96 * scale));
    EXPECT_GE(RestFrames("settled on a new zoom"), pixels / MapMarkerLayer::kPixelsBetweenFrames);

    // The markers changed while the zoom is not the layer's: drawn at once.
    MarkerMap fresh(true, GetParam().first, GetParam().second);
    addCrowd(*fresh.map);
    fresh.map->Camera().ZoomAround(13.5, {500, 900});
    fresh.map->Camera().ZoomAround(14, {500, 900});
    for (int i = 0; i < 100 && (i == 0 || fresh.Asks()); ++i) {
        fresh.Frame();
    }
    const Difference d = Compare(layered->renderer.Surface(), fresh.renderer.Surface());
    EXPECT_LE(d.largest, 2);
    EXPECT_LT(d.pixels, total / 100);
}

// A crowded chunk drawn again a budget at a time, while another marker far
// from it changes at every other frame (a search typed, a kind filtered): the
// part of the crowd already drawn is kept through each change, so the crowd
// is whole soon after the changes stop, not drawn from scratch again.
TEST_P(MapMarkerLayerTest, ChangesElsewhereKeepAChunkHalfDrawn) {
    const engine::Sprite pin{"a", Assets::Path("art/ui/civil-protection.svg").string(), 80, 96};
    const int crowd = 2000, first = layered->map->Count();
    TileMap& map = *layered->map;
    const auto placeCrowd = [&](float dx) {
        for (int i = 0; i < crowd; ++i) {
            const Vector2 at{500.0f + dx + i % 7, 900.0f + i % 5};
            if (first + i < map.Count()) {
                map.At(first + i).SetPosition(map.Camera().ToPosition(at));
            } else {
                map.Create(map.Camera().ToPosition(at), pin, "", 1000 + i);
            }
        }
    };
    placeCrowd(0);
    layered->Frame();
    RestFrames("the crowd added");
    placeCrowd(3);
    layered->Frame();
    const int alone = RestFrames("the crowd moved");
    ASSERT_GT(alone, 8) << "the crowd takes many frames to draw";
    placeCrowd(6);
    for (int i = 0; i < 2 * alone + 4; ++i) {
        if (i % 2 == 0) {
            map.At(0).SetScale(map.At(0).GetScale() > 0 ? 0 : 1);
        }
        layered->Frame();
    }
    EXPECT_LT(RestFrames("the changes stopped"), alone / 2);
}

// A marker moved in one chunk and a crowd moved in another; the small chunk
// is drawn again between frames while the crowd is half drawn, and then the
// crowd moves back where its chunk was drawn: the moved marker must still
// come out at its new place.
TEST_P(MapMarkerLayerTest, AChunkChangedBackLeavesNoOtherChangeUnshown) {
    const engine::Sprite pin{"a", Assets::Path("art/ui/civil-protection.svg").string(), 80, 96};
    const int crowd = 2000, first = layered->map->Count();
    const auto placeCrowd = [&](TileMap& map, float dx) {
        for (int i = 0; i < crowd; ++i) {
            const Vector2 at{500.0f + dx + i % 7, 900.0f + i % 5};
            if (first + 1 + i < map.Count()) {
                map.At(first + 1 + i).SetPosition(map.Camera().ToPosition(at));
            } else {
                map.Create(map.Camera().ToPosition(at), pin, "", 1000 + i);
            }
        }
    };
    TileMap& map = *layered->map;
    map.Create(map.Camera().ToPosition({40, 300}), pin, "", 999);
    placeCrowd(map, 0);
    layered->Frame();
    RestFrames("the crowd added");
    map.At(first).SetPosition(map.Camera().ToPosition({90, 300}));
    placeCrowd(map, 3);
    layered->Frame();
    layered->Frame();  // between frames: the small chunk drawn, the crowd begun
    placeCrowd(map, 0);
    layered->Frame();
    RestFrames("the crowd moved back");

    MarkerMap fresh(true, GetParam().first, GetParam().second);
    fresh.map->Create(fresh.map->Camera().ToPosition({90, 300}), pin, "", 999);
    placeCrowd(*fresh.map, 0);
    for (int i = 0; i < 100 && (i == 0 || fresh.Asks()); ++i) {
        fresh.Frame();
    }
    const Difference d = Compare(layered->renderer.Surface(), fresh.renderer.Surface());
    EXPECT_LE(d.largest, 2) << d.pixels << " pixels differ";
}

// The view moved by another part of the app after the map's own update, and
// painted; a listener of the zoom then resizes a marker as it is told, in
// the next update, before the work between frames.
TEST_P(MapMarkerLayerTest, AMarkerResizedByAZoomListenerIsDrawnWithoutAnError) {
    std::vector<std::string> errors;
    const engine::LogSubscription log([&errors](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) {
            errors.push_back(line);
        }
    });
    TileMap& map = *layered->map;
    int told = 0;
    map.OnChangeZoom([&map, &told] {
        ++told;
        map.At(0).SetScale(0.5f);
    });
    layered->scene.RunFrames(1);
    map.SetZoom(14);  // by another part of the app, after the map's own update
    layered->renderer.Render(layered->scene);
    layered->Frame();
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A kind filtered off while the map is dragged leaves the view at once in
// the drag's frames, not only once the map rests again.
TEST_P(MapMarkerLayerTest, AKindFilteredOffLeavesWhileTheMapIsDragged) {
    Both([](TileMap& map) {
        for (int m = 0; m < map.Count(); m += 8) {
            map.At(m).SetScale(0);
        }
    });
    for (int i = 0; i < 30; ++i) {
        Both([](TileMap& map) { map.Camera().Pan({-4, 2}); });
    }
    // (Thirty small pans alone stray a few units from the direct map.)
    const Difference d = Compare(layered->renderer.Surface(), direct->renderer.Surface());
    EXPECT_EQ(d.far, 0);
    EXPECT_LT(d.pixels, total / 100);
}

// A series of small pans, of fractions and of whole units, at the zooms the
// app shows: once at rest, the picture kept and shifted all along is the one
// a map painted afresh at the same view shows, pixel for pixel. The
// coastline (no tiles) and a line are paths that strips painted under a clip
// of their own round a few levels differently along their flatter edges.
TEST_P(MapMarkerLayerTest, AfterSmallPansTheKeptPictureIsAFreshOne) {
    ColouredTiles coloured;
    const auto addLine = [](TileMap& map) {
        map.AddPolyline({{map.Camera().ToPosition({100, 100}), map.Camera().ToPosition({900, 1700}),
                          map.Camera().ToPosition({300, 1900})},
                         {0.1f, 0.3f, 0.9f, 1},
                         12});
    };
    const struct {
        const char* what;
        std::string tiles;
        bool line;
    } fixtures[] = {{"the outline", {}, false},
                    {"tiles", coloured.Template(), false},
                    {"tiles and a line", coloured.Template(), true}};
    const Vector2 pans[] = {{-4, 2},       {0.3f, -0.7f}, {1.5f, 2.25f},
                            {-3.1f, 0.6f}, {2, -1},       {0.5f, 0.5f}};
    const Vector2 middle{540, 960};
    for (const auto& fixture : fixtures) {
        for (const int zoom : {9, 13, 15}) {
            MarkerMap kept(true, GetParam().first, GetParam().second, fixture.tiles, zoom);
            MarkerMap fresh(true, GetParam().first, GetParam().second, fixture.tiles, zoom);
            if (fixture.line) {
                addLine(*kept.map);
                addLine(*fresh.map);
            }
            SettleMap(kept);
            for (int i = 0; i < 36; ++i) {
                kept.map->Camera().Pan(pans[i % std::size(pans)]);
                kept.Frame();
            }
            SettleMap(kept);
            fresh.map->Camera().PlaceUnder(kept.map->Camera().PlaceAt(middle), zoom, middle);
            fresh.Frame();
            SettleMap(fresh);
            const Difference d = Compare(kept.renderer.Surface(), fresh.renderer.Surface());
            EXPECT_EQ(d.largest, 0)
                << fixture.what << " at zoom " << zoom << ", " << d.pixels << " pixels differ";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, MapMarkerLayerTest,
                         ::testing::Values(std::pair{1080, 1920}, std::pair{540, 960}));

}  // namespace
}  // namespace halden::platform
