// The map end to end: the app's own scene with a copy of the map's template
// on top, its tiles and services from the dev server, driven by automation
// scripts through the headless player: a drag pans, coasts and stops with
// one notification, a pinch zooms, a tap on a marker reports its index, a
// search and a route go through the real services with the key masked.
// The pictures go to $HALDEN_MAP_SCREENS when set (the docs' screenshots),
// else to a temporary folder.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Node.h"
#include "map/Map.h"
#include "platform/MapView.h"
#include "scene/SceneAssets.h"
#include "support/MapSessionFixture.h"

namespace halden {
namespace {

class MapEndToEndTest : public test::MapSessionFixture {
  protected:
    MapEndToEndTest() : MapSessionFixture("HALDEN_MAP_SCREENS", "map.script") {
        Start([this](engine::Scene& scene) { AddMap(scene); });
    }

    // A copy of the map's template on a canvas over the app's screens.
    void AddMap(engine::Scene& scene) {
        engine::Node& canvasNode = scene.Root().CreateChild("MapCanvas");
        canvasNode.AddComponent<engine::Canvas>().SetSortingOrder(100);
        auto* assets = scene.Root().Find("Assets")->GetComponent<SceneAssets>();
        map = &assets->mapTemplate->Instantiate(canvasNode);
        map->SelectPointer = [this](int index) { selected.push_back(index); };
        map->OnMapStop([this] { ++stops; }, true);
    }

    std::vector<int> selected;
    int stops = 0;
};

TEST_F(MapEndToEndTest, DragCoastsAndStopsOncePinchZoomsAndTapsReportTheirIndex) {
    ASSERT_TRUE(started);
    ASSERT_EQ(Run("frames 3\n"), 0) << errors.str();
    map->SetZoom(12);
    map->GoToTheseCoordinates({-16.915f, 32.651f});
    Map::GOOGLE_API_KEY = kMapsKey;
    Settle();
    ASSERT_EQ(stops, 0);

    // A drag to the left shows what lies east, keeps moving after the finger
    // lifts, and tells of its stop once.
    const engine::Vector2 before = map->GetMapLocationCoordenates();
    ASSERT_EQ(Run("drag 800 960 300 960 0.3\nframes 2\n"), 0) << errors.str();
    const engine::Vector2 lifted = map->GetMapLocationCoordenates();
    EXPECT_GT(lifted.x, before.x);
    EXPECT_EQ(stops, 0);
    ASSERT_EQ(Run("frames 10\n"), 0);
    EXPECT_GT(map->GetMapLocationCoordenates().x, lifted.x);
    ASSERT_EQ(Run("wait 4\n"), 0);
    EXPECT_EQ(stops, 1);

    ASSERT_EQ(Run("pinch 540 960 200 800 0.5\nwait 2\n"), 0) << errors.str();
    EXPECT_EQ(map->map->GetZoom(), 14);
    EXPECT_EQ(stops, 2);

    // Markers on Harbourton's occurrences; a tap on one reports its index.
    map->GoToTheseCoordinates({-16.915f, 32.651f});
    map->SetZoom(15);
    map->CreateMarker({-16.9105f, 32.6492f}, std::nullopt, 6);
    map->CreateMarker({-16.9221f, 32.6552f}, std::nullopt, 2);
    map->CreateMarker_UiBubble({-16.9142f, 32.6498f});
    Settle();
    const engine::Vector2 marker = map->map->ToScreenPoint({-16.9221f, 32.6552f});
    const engine::Vector2 silent = map->map->ToScreenPoint({-16.9142f, 32.6498f});
    std::ostringstream taps;
    taps << "drag " << marker.x << ' ' << marker.y - 40 << ' ' << marker.x << ' ' << marker.y - 40
         << " 0\n"
         << "drag " << silent.x << ' ' << silent.y - 40 << ' ' << silent.x << ' ' << silent.y - 40
         << " 0\n"
         << "wait 1\n";
    ASSERT_EQ(Run(taps.str()), 0) << errors.str();
    EXPECT_EQ(selected, std::vector<int>{2});

    // A route from the user to Porto Novo, drawn, with its time.
    int seconds = 0;
    map->StartFindBestRoute(true, {-16.774f, 32.7f}, [&](int s) { seconds = s; });
    std::optional<std::vector<MapPlace>> found;
    map->SearchAddresses("Porto Novo", [&](std::optional<std::vector<MapPlace>> places) {
        found = std::move(places);
    });
    ASSERT_EQ(Run("wait 1\nscreenshot " + Shot("map-harbourton-z15.png") + "\n"), 0)
        << errors.str();
    EXPECT_GT(seconds, 600);
    EXPECT_EQ(map->map->DrawingCount(), 1);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ((*found)[0].placeId, "quenby-porto-novo");

    const std::string events = out.str();
    EXPECT_NE(events.find(R"("kind":"http","method":"GET","url":")" + server.BaseUrl() +
                          "/tiles/terrain/"),
              std::string::npos);
    EXPECT_NE(events.find("/maps/api/directions/json?origin=32.651"), std::string::npos);
    EXPECT_EQ(events.find("e2e-secret"), std::string::npos);
    EXPECT_EQ(errors.str().find("e2e-secret"), std::string::npos);
}

TEST_F(MapEndToEndTest, TheWholeRegionInEachMapType) {
    ASSERT_TRUE(started);
    ASSERT_EQ(Run("frames 3\n"), 0) << errors.str();
    std::vector<std::string> pictures;
    for (const MapType type : {MapType::terrain, MapType::satellite, MapType::relief}) {
        map->ChangeMapType(type);
        map->SetZoom(9);
        map->GoToTheseCoordinates({-16.75f, 32.86f});
        Settle();
        const std::string file = Shot("map-region-" + std::string(MapTypeName(type)) + ".png");
        ASSERT_EQ(Run("screenshot " + file + "\n"), 0) << errors.str();
        std::ifstream in(file, std::ios::binary);
        pictures.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        EXPECT_GT(pictures.back().size(), 10000u);
    }
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_NE(pictures[1], pictures[2]);
}

}  // namespace
}  // namespace halden
