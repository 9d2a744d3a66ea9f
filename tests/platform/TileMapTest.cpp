// The map component's geometry (position ↔ world pixel ↔ tile ↔ screen point,
// the ranges), its marker tap rule, drag with inertia and pinch zoom, on the
// virtual clock through the frame's real input.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "platform/CurlHttp.h"
#include "platform/DragInertia.h"
#include "platform/Services.h"
#include "platform/TileMap.h"
#include "platform/WebMercator.h"

namespace halden::platform {
namespace {

using engine::Vector2;

TEST(WebMercatorTest, PositionsBecomeWorldPixelsAndTiles) {
    const struct {
        int zoom;
        double x, y;
        TileKey tile;
    } cases[] = {{9, 59379.2569, 52947.4058, {9, 231, 206}},
                 {13, 950068.1102, 847158.4923, {13, 3711, 3309}},
                 {15, 3800272.4409, 3388633.9691, {15, 14844, 13236}}};
    for (const auto& c : cases) {
        const WorldPoint world = WebMercator::ToWorld(-16.91, 32.65, c.zoom);
        EXPECT_NEAR(world.x, c.x, 1e-3) << c.zoom;
        EXPECT_NEAR(world.y, c.y, 1e-3) << c.zoom;
        EXPECT_EQ(WebMercator::TileAt(-16.91, 32.65, c.zoom), c.tile) << c.zoom;
        double lon = 0, lat = 0;
        WebMercator::ToPosition(world, c.zoom, lon, lat);
        EXPECT_NEAR(lon, -16.91, 1e-9);
        EXPECT_NEAR(lat, 32.65, 1e-9);
    }
    const WorldPoint origin = WebMercator::ToWorld(0, 0, 0);
    EXPECT_DOUBLE_EQ(origin.x, 128);
    EXPECT_NEAR(origin.y, 128, 1e-9);
    EXPECT_EQ(WebMercator::TileAt(-180, 89.9, 2), (TileKey{2, 0, 0}));
    EXPECT_EQ(WebMercator::TileAt(180, -89.9, 2), (TileKey{2, 3, 3}));  // clamped into the world
}

TEST(MapCameraTest, ViewPointsFollowCentreAndZoom) {
    MapCamera camera;
    camera.SetZoomRange({1, 20, 1, 20.999f});
    camera.SetViewSize({1080, 1920});
    for (const int zoom : {9, 13, 15}) {
        camera.SetZoom(zoom);
        camera.SetCenter(-16.91, 32.65);
        const Vector2 centre = camera.ToView({-16.91f, 32.65f});
        EXPECT_NEAR(centre.x, 540, 0.1);  // positions are floats
        EXPECT_NEAR(centre.y, 960, 0.1);
        // One tile's width of longitude east is a tile's side to the right.
        const float tileDegrees = 360.0f / static_cast<float>(1 << zoom);
        const Vector2 east = camera.ToView({-16.91f + tileDegrees, 32.65f});
        EXPECT_NEAR(east.x - centre.x, 256 * MapCamera::kViewScale, 0.5) << zoom;
        EXPECT_EQ(camera.TileSide(), 256 * MapCamera::kViewScale);
        const Vector2 back = camera.ToPosition({300, 200});
        const Vector2 again = camera.ToView(back);
        EXPECT_NEAR(again.x, 300, 0.05) << zoom;
        EXPECT_NEAR(again.y, 200, 0.05) << zoom;
        // The tiles cover the view, the centre's tile first.
        const auto tiles = camera.VisibleTiles();
        EXPECT_EQ(tiles.front(), WebMercator::TileAt(-16.91, 32.65, zoom));
        EXPECT_GE(tiles.size(), 3u * 4u);
        const Vector2 first = camera.TileOrigin(tiles.front());
        EXPECT_LE(first.x, 540);
        EXPECT_GT(first.x + camera.TileSide(), 540);
    }
}

// On a grid of two units (a view drawn at half size) the centre shown lies
// on whole steps of the grid, so views differ by whole device pixels, while
// the centre itself keeps every fraction of a pan: steps of 0.75 units show
// as moves of 0 or 2 units and add up to the same place.
TEST(MapCameraTest, APixelGridRoundsTheCentreShownAndKeepsEveryFractionOfAPan) {
    MapCamera camera;
    camera.SetZoomRange({1, 20, 1, 20.999f});
    camera.SetViewSize({1080, 1920});
    camera.SetZoom(13);
    camera.SetCenter(-16.91, 32.65);
    const Vector2 place{-16.9f, 32.66f};
    const WorldPoint exact = camera.ViewPoint(place);
    camera.SetPixelGrid(2);
    const WorldPoint shown = camera.ViewPoint(place);
    const auto onGrid = [](double moved) { return std::abs(moved - 2 * std::round(moved / 2)); };
    for (int step = 1; step <= 8; ++step) {
        camera.Pan({0.75f, -0.75f});
        const WorldPoint now = camera.ViewPoint(place);
        EXPECT_LT(onGrid(now.x - shown.x), 1e-6) << step;
        EXPECT_LT(onGrid(now.y - shown.y), 1e-6) << step;
        EXPECT_LE(std::abs(now.x - (exact.x + 0.75 * step)), 1 + 1e-6) << step;
        EXPECT_LE(std::abs(now.y - (exact.y - 0.75 * step)), 1 + 1e-6) << step;
    }
    camera.SetPixelGrid(0);
    EXPECT_NEAR(camera.ViewPoint(place).x - exact.x, 6, 1e-6);
    EXPECT_NEAR(camera.ViewPoint(place).y - exact.y, -6, 1e-6);
}

TEST(MapCameraTest, RangesClampCentreAndZoom) {
    MapCamera camera;
    camera.SetZoomRange({9, 18, 1, 20.999f});
    camera.SetPositionRange({32, 33, -18, -15});
    const struct { double zoom, expected; } zooms[] = {{25, 18}, {3, 9}, {12.5, 12.5}};
    for (const auto& z : zooms) {
        camera.SetZoom(z.zoom);
        EXPECT_EQ(camera.Zoom(), z.expected);
    }
    const struct {
        Vector2 asked, kept;
    } centres[] = {
        {{-20, 40}, {-18, 33}}, {{-10, 10}, {-15, 32}}, {{-16.9f, 32.7f}, {-16.9f, 32.7f}}};
    for (const auto& c : centres) {
        camera.SetCenter(c.asked.x, c.asked.y);
        EXPECT_NEAR(camera.Center().x, c.kept.x, 1e-5);
        EXPECT_NEAR(camera.Center().y, c.kept.y, 1e-5);
    }
    // A drag cannot carry the centre out either.
    camera.SetCenter(-15.01, 32.99);
    camera.Pan({-100000, 100000});
    EXPECT_EQ(camera.Center(), (Vector2{-15, 33}));
}

TEST(DragInertiaTest, SpeedFallsByTheFrictionEachStepAndStopsOnce) {
    DragInertia inertia;
    inertia.SetFriction(0.8);
    int stops = 0;
    inertia.AddOnStop([&] { ++stops; });
    inertia.Hold();
    for (int i = 0; i < 5; ++i) {
        inertia.Track({20, 0}, DragInertia::kStep);  // 20 units a step
    }
    inertia.Release(12);
    const auto first = inertia.Advance(DragInertia::kStep, 12);
    const auto second = inertia.Advance(DragInertia::kStep, 12);
    ASSERT_GT(first.pan.x, 0);
    EXPECT_NEAR(second.pan.x / first.pan.x, 0.8, 1e-4);
    for (int i = 0; i < 200; ++i) {
        inertia.Advance(DragInertia::kStep, 12);
    }
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(inertia.Coasting());
}

// A map filling a 1080 × 1920 screen under a canvas, and a button over its
// bottom band, as a screen would put its own controls over the map.
class TileMapTest : public ::testing::Test {
  protected:
    TileMapTest() {
        engine::Node& canvas = scene.Root().CreateChild("Canvas");
        canvas.AddComponent<engine::Canvas>();
        TileMap::Setup setup;
        setup.webBase = "http://127.0.0.1:9/maps";
        map = &TileMap::AttachTo(canvas, setup);
        engine::Node& bar = canvas.CreateChild("Bar");
        bar.Rect().anchorMin = {0, 0};
        bar.Rect().anchorMax = {1, 0};
        bar.Rect().pivot = {0.5f, 0};
        bar.Rect().sizeDelta = {0, 200};
        bar.AddComponent<engine::Image>();
        bar.AddComponent<engine::Button>();
        map->SetZoomRange({9, 18, 1, 20.999f});
        map->SetZoom(13);
        map->SetPosition({-16.91f, 32.65f});
        map->onMarkerTapped = [this](int index) { tapped.push_back(index); };
        scene.RunFrames(1);
    }

    void Pointer(int id, engine::PointerPhase phase, Vector2 at) {
        scene.GetInput().QueuePointer({id, phase, at});
        scene.RunFrames(1);
    }
    // One finger from `from` to `to` over `frames` frames, then lifted.
    void Drag(Vector2 from, Vector2 to, int frames, bool lift = true) {
        Pointer(0, engine::PointerPhase::Down, from);
        for (int i = 1; i <= frames; ++i) {
            Pointer(0, engine::PointerPhase::Move,
                    from + (to - from) * (static_cast<float>(i) / frames));
        }
        if (lift) {
            Pointer(0, engine::PointerPhase::Up, to);
        }
    }
    void Tap(Vector2 at) { Drag(at, at, 0); }

    CurlHttp http;
    ServicesScope services{{.http = &http}};
    engine::Scene scene;
    TileMap* map = nullptr;
    std::vector<int> tapped;
};

TEST_F(TileMapTest, ScreenPointsAndMarkerPlacement) {
    const Vector2 centre = map->ToScreenPoint({-16.91f, 32.65f});
    EXPECT_NEAR(centre.x, 540, 0.1);
    EXPECT_NEAR(centre.y, 960, 0.1);
    MapMarker& marker =
        map->Create({-16.91f, 32.65f}, engine::Sprite{"m", "m.svg", 80, 100}, "", 1);
    MapMarker& far = map->Create({-16.0f, 32.65f}, std::nullopt, "", 2);
    scene.RunFrames(1);
    EXPECT_TRUE(marker.InMapView());
    EXPECT_EQ(marker.Height(), 100);
    EXPECT_NEAR(marker.ScreenRect().x, 500, 0.1);  // standing on its point
    EXPECT_NEAR(marker.ScreenRect().y, 860, 0.1);
    EXPECT_FALSE(far.InMapView());
    marker.SetScale(0);
    scene.RunFrames(1);
    EXPECT_FALSE(marker.InMapView());
    // Moved, and placed from its new position; a marker removed before it
    // leaves the others where they stand.
    far.SetPosition(map->Camera().ToPosition({300, 700}));
    map->Remove(marker);
    scene.RunFrames(1);
    EXPECT_TRUE(far.InMapView());
    EXPECT_NEAR(far.ScreenRect().x, 300 - far.Width() / 2, 0.1);
    EXPECT_NEAR(far.ScreenRect().y, 700 - far.Height(), 0.1);
}

TEST_F(TileMapTest, TapsReachOnlyVisibleMarkersPressedOnTheMap) {
    MapMarker& fire = map->Create({-16.91f, 32.65f}, engine::Sprite{"m", "m.svg", 80, 100}, "", 4);
    MapMarker& silent = map->Create(map->Camera().ToPosition({540, 1300}),
                                    engine::Sprite{"m", "m.svg", 80, 100}, "", -2017);
    MapMarker& hidden = map->Create(map->Camera().ToPosition({300, 1300}),
                                    engine::Sprite{"m", "m.svg", 80, 100}, "", 6);
    MapMarker& underBar = map->Create(map->Camera().ToPosition({540, 1900}),
                                      engine::Sprite{"m", "m.svg", 80, 100}, "", 7);
    hidden.SetScale(0);
    int fireReleases = 0, fireClicks = 0, silentClicks = 0;
    fire.OnRelease.Add([&] { ++fireReleases; });
    fire.OnClick.Add([&] { ++fireClicks; });
    silent.OnClick.Add([&] { ++silentClicks; });
    scene.RunFrames(1);

    Tap({540, 930});  // on the fire marker
    EXPECT_EQ(tapped, std::vector<int>{4});
    EXPECT_EQ(fireReleases, 1);
    EXPECT_EQ(fireClicks, 1);

    Tap({540, 1270});  // the silent one: its own notifications only
    EXPECT_EQ(silentClicks, 1);
    Tap({300, 1270});                  // hidden
    Tap({540, 1860});                  // covered by the bar: the press did not begin on the map
    Tap({800, 400});                   // bare map
    Drag({540, 600}, {540, 930}, 10);  // a drag that ends over a marker pans
    EXPECT_EQ(tapped, std::vector<int>{4});
    EXPECT_EQ(fireClicks, 1);
    EXPECT_EQ(underBar.Geo_Num, 7);
}

TEST_F(TileMapTest, ADragPansCoastsAndStopsOncePerRelease) {
    int stops = 0;
    map->Inertia().AddOnStop([&] { ++stops; });
    int moves = 0;
    map->OnChangePosition([&] { ++moves; });
    const Vector2 before = map->GetPosition();
    Drag({540, 960}, {340, 960}, 10, false);
    const Vector2 held = map->GetPosition();
    EXPECT_GT(held.x, before.x);  // the map follows the finger west, showing the east
    scene.RunFrames(30);          // finger still down: no coasting, no stop
    EXPECT_EQ(map->GetPosition(), held);
    EXPECT_EQ(stops, 0);
    Pointer(0, engine::PointerPhase::Move, {140, 960});
    Pointer(0, engine::PointerPhase::Up, {140, 960});
    const Vector2 released = map->GetPosition();
    scene.RunFrames(5);
    EXPECT_GT(map->GetPosition().x, released.x);  // coasting on
    EXPECT_EQ(stops, 0);
    scene.RunFor(5);
    EXPECT_EQ(stops, 1);
    const Vector2 rest = map->GetPosition();
    scene.RunFor(2);
    EXPECT_EQ(map->GetPosition(), rest);
    EXPECT_EQ(stops, 1);
    EXPECT_GT(moves, 10);

    Tap({800, 400});  // a tap is a release too: one stop of its own
    scene.RunFor(1);
    EXPECT_EQ(stops, 2);
    map->Inertia().ClearOnStop();
    Tap({800, 400});
    scene.RunFor(1);
    EXPECT_EQ(stops, 2);
}

TEST_F(TileMapTest, APinchZoomsAndSettlesOnAWholeLevel) {
    int zoomChanges = 0;
    map->OnChangeZoom([&] { ++zoomChanges; });
    Pointer(0, engine::PointerPhase::Down, {440, 960});
    Pointer(1, engine::PointerPhase::Down, {640, 960});
    for (int i = 1; i <= 10; ++i) {
        const float half = 100 + 230.0f * static_cast<float>(i) / 10;  // 200 → 660 apart
        scene.GetInput().QueuePointer({0, engine::PointerPhase::Move, {540 - half, 960}});
        scene.GetInput().QueuePointer({1, engine::PointerPhase::Move, {540 + half, 960}});
        scene.RunFrames(1);
    }
    EXPECT_NEAR(map->Camera().Zoom(), 13 + std::log2(3.3), 1e-3);
    Pointer(0, engine::PointerPhase::Up, {310, 960});
    Pointer(1, engine::PointerPhase::Up, {770, 960});
    scene.RunFor(3);
    EXPECT_EQ(map->Camera().Zoom(), 15);
    EXPECT_EQ(map->GetZoom(), 15);
    EXPECT_NEAR(map->GetPosition().x, -16.91f, 1e-4);  // about the middle of the fingers
    EXPECT_TRUE(tapped.empty());
    EXPECT_GT(zoomChanges, 5);
}

// The place first under the fingers' middle stays under their middle
// however the fingers move: together, spreading about a moving middle, or
// turning about a still one.
TEST_F(TileMapTest, APinchKeepsThePlaceUnderTheFingersMiddle) {
    const struct {
        const char* what;
        Vector2 from[2], to[2];
        double zoomChange;
    } cases[] = {
        {"moved together", {{400, 900}, {700, 900}}, {{200, 1200}, {500, 1200}}, 0},
        {"spread while moving", {{400, 900}, {600, 900}}, {{150, 600}, {750, 600}}, std::log2(3.0)},
        {"pinched in off centre", {{100, 300}, {900, 1100}}, {{450, 650}, {650, 850}}, -2},
        {"turned about the middle", {{540, 700}, {540, 1100}}, {{340, 900}, {740, 900}}, 0},
    };
    for (const auto& c : cases) {
        map->SetZoom(13);
        map->SetPosition({-16.91f, 32.65f});
        scene.RunFrames(1);
        const Vector2 middle = (c.from[0] + c.from[1]) / 2;
        const Vector2 place = map->Camera().ToPosition(middle);
        Pointer(0, engine::PointerPhase::Down, c.from[0]);
        Pointer(1, engine::PointerPhase::Down, c.from[1]);
        for (int i = 1; i <= 12; ++i) {
            const float t = static_cast<float>(i) / 12;
            for (int finger : {0, 1}) {
                scene.GetInput().QueuePointer(
                    {finger, engine::PointerPhase::Move,
                     c.from[finger] + (c.to[finger] - c.from[finger]) * t});
            }
            scene.RunFrames(1);
            const Vector2 now = map->ToScreenPoint(place);
            const Vector2 fingers =
                (c.from[0] + c.from[1]) / 2 + ((c.to[0] + c.to[1]) / 2 - middle) * t;
            EXPECT_NEAR(now.x, fingers.x, 0.5) << c.what << " at step " << i;
            EXPECT_NEAR(now.y, fingers.y, 0.5) << c.what << " at step " << i;
        }
        EXPECT_NEAR(map->Camera().Zoom(), 13 + c.zoomChange, 1e-3) << c.what;
        Pointer(0, engine::PointerPhase::Up, c.to[0]);
        Pointer(1, engine::PointerPhase::Up, c.to[1]);
        scene.RunFor(3);
    }
    EXPECT_TRUE(tapped.empty());
}

}  // namespace
}  // namespace halden::platform
