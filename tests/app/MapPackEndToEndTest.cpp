// The offline map pack end to end: a pack written from the dev server, then
// the app's map with the server stopped, no cached tile and HALDEN_MAP_PACK
// set draws the very pictures it drew with the server running. The pictures
// stay in $HALDEN_MAP_SCREENS when it is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/CommandLine.h"
#include "app/DevServer.h"
#include "app/MapPackCommand.h"
#include "app/PlayerSession.h"
#include "app/ServeCommand.h"
#include "engine/Canvas.h"
#include "engine/Node.h"
#include "map/Map.h"
#include "platform/CurlHttp.h"
#include "platform/TileLoader.h"
#include "platform/TileMap.h"
#include "scene/AppScene.h"
#include "scene/SceneAssets.h"
#include "support/TemporaryFolder.h"

namespace halden {
namespace {

void Set(const char* name, const std::string& value) {
    setenv(name, value.c_str(), 1);
}

// The app with a copy of the map's template on top, in a cache folder of
// its own; one screenshot per view, once its tiles have settled.
class MapApp {
  public:
    MapApp(const std::string& contentUrl, const std::filesystem::path& folder)
        : contentUrl_(contentUrl),
          session_(CommandLine::Parse({"run", "--headless", "--size", "1080x1920", "--data-dir",
                                       (folder / "data").string()}),
                   out_, errors_, [this](engine::Scene& scene) { Build(scene); }) {}

    std::string Shoot(int zoom, engine::Vector2 centre, const std::filesystem::path& file) {
        map_->SetZoom(zoom);
        map_->GoToTheseCoordinates(centre);
        for (int i = 0; i < 200 && (Run("wait 0.2\n"), Tiles().Tiles()->Busy()); ++i) {
        }
        EXPECT_FALSE(Tiles().Tiles()->Busy()) << "the tiles never settled";
        EXPECT_EQ(Run("screenshot " + file.string() + "\n"), 0) << errors_.str();
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

  private:
    void Build(engine::Scene& scene) {
        AppScene::Build(scene, {contentUrl_});
        engine::Node& canvasNode = scene.Root().CreateChild("MapCanvas");
        canvasNode.AddComponent<engine::Canvas>().SetSortingOrder(100);
        auto* assets = scene.Root().Find("Assets")->GetComponent<SceneAssets>();
        map_ = &assets->mapTemplate->Instantiate(canvasNode);
    }
    int Run(const std::string& script) { return session_.RunScript(script, "map.script"); }
    platform::TileMap& Tiles() { return *map_->GetNode().GetComponent<platform::TileMap>(); }

    std::string contentUrl_;
    std::ostringstream out_, errors_;
    Map* map_ = nullptr;
    PlayerSession session_;
};

TEST(MapPackEndToEndTest, WithTheServerStoppedThePackDrawsTheSameMap) {
    test::TemporaryFolder folder;
    const char* kept = std::getenv("HALDEN_MAP_SCREENS");
    const std::filesystem::path shots = kept ? std::filesystem::path(kept) : folder.Path();
    std::filesystem::create_directories(shots);
    DevServer server{ServeCommand::DefaultContent(), "q7Hn2Lm9XaB"};
    ASSERT_TRUE(server.Start());
    const std::string contentUrl = server.ContentUrl();
    Set("HALDEN_TILE_URL", server.TileUrl());
    Set("HALDEN_MAP_PACK", "");
    struct View {
        int zoom;
        engine::Vector2 centre;
    };
    // The whole region, and Harbourton at the deepest zoom.
    const View views[] = {{9, {-16.75f, 32.86f}}, {15, {-16.915f, 32.651f}}};
    std::vector<std::string> online;
    {
        Set("XDG_CACHE_HOME", (folder / "online-cache").string());
        MapApp app(contentUrl, folder / "online");
        for (const View& view : views) {
            online.push_back(
                app.Shoot(view.zoom, view.centre,
                          shots / ("pack-online-z" + std::to_string(view.zoom) + ".png")));
        }
    }
    platform::CurlHttp http;
    std::ostringstream out, errors;
    const MapPackCommand::Job job{folder / "pack.mbtiles",
                                  MapPackCommand::TerrainTemplate(server.TileUrl()), 9, 9};
    ASSERT_EQ(MapPackCommand::Make(http, job, out, errors), 0) << errors.str();
    // The deepest zoom only round Harbourton, added to the same pack, keeps
    // the test short; the whole region's is the same code over more tiles.
    const auto town = platform::RegionData::Read(R"({"type":"FeatureCollection","features":[
        {"type":"Feature","properties":{"kind":"region","code":"SS","name":"Harbourton"},
         "geometry":{"type":"Polygon","coordinates":[[[-16.925,32.645],[-16.905,32.645],
         [-16.905,32.657],[-16.925,32.657],[-16.925,32.645]]]}}]})");
    ASSERT_TRUE(town);
    MapPackCommand::Job deepest = job;
    deepest.minZoom = deepest.maxZoom = 15;
    deepest.region = &*town;
    ASSERT_EQ(MapPackCommand::Make(http, deepest, out, errors), 0) << errors.str();
    server.Stop();

    Set("XDG_CACHE_HOME", (folder / "offline-cache").string());
    Set("HALDEN_MAP_PACK", job.file.string());
    {
        MapApp app(contentUrl, folder / "offline");
        for (size_t i = 0; i < std::size(views); ++i) {
            const std::string offline =
                app.Shoot(views[i].zoom, views[i].centre,
                          shots / ("pack-offline-z" + std::to_string(views[i].zoom) + ".png"));
            EXPECT_GT(offline.size(), 10000U);
            EXPECT_TRUE(offline == online[i]) << "zoom " << views[i].zoom;
        }
    }
    unsetenv("HALDEN_MAP_PACK");
    unsetenv("HALDEN_TILE_URL");
    unsetenv("XDG_CACHE_HOME");
}

}  // namespace
}  // namespace halden
