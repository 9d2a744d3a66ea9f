// The dev server's map on loopback: rendered tiles in three styles and the
// four web services answered from the region data, read back through the
// app's own client and readers.
#include <gtest/gtest.h>
#include <httplib.h>

#include "app/DevServer.h"
#include "app/ServeCommand.h"
#include "engine/Scene.h"
#include "platform/CurlHttp.h"
#include "platform/EncodedPolyline.h"
#include "platform/MapServiceReader.h"
#include "platform/MapWebClient.h"
#include "platform/TileDecoder.h"
#include "platform/UrlText.h"
#include "support/NetworkFrames.h"

namespace halden {
namespace {

using platform::MapServiceReader;

class MapDevServerTest : public ::testing::Test {
  protected:
    MapDevServerTest() { EXPECT_TRUE(server.Start()); }
    ~MapDevServerTest() override { server.Stop(); }

    std::string Get(const std::string& path, int expectedStatus = 200) {
        httplib::Client client("127.0.0.1", server.Port());
        const auto answer = client.Get(path);
        EXPECT_TRUE(answer) << path;
        if (!answer) {
            return {};
        }
        EXPECT_EQ(answer->status, expectedStatus) << path;
        return answer->body;
    }

    DevServer server{ServeCommand::DefaultContent(), "q7Hn2Lm9XaB"};
};

TEST_F(MapDevServerTest, TilesAreRenderedInEachStyleAndKeptForADay) {
    std::vector<std::string> pictures;
    for (const char* style : {"terrain", "satellite", "relief"}) {
        httplib::Client client("127.0.0.1", server.Port());
        const auto answer = client.Get(std::string("/tiles/") + style + "/13/3711/3309.png");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
        EXPECT_EQ(answer->get_header_value("Cache-Control"), "max-age=86400");
        const platform::TileSurface surface = platform::TileDecoder::Decode(answer->body);
        ASSERT_NE(surface, nullptr) << style;
        EXPECT_EQ(cairo_image_surface_get_width(surface.get()), 512);
        pictures.push_back(answer->body);
    }
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_NE(pictures[0], pictures[2]);
    EXPECT_EQ(Get("/tiles/terrain/13/3711/3309.png"), pictures[0]);  // the kept one
    Get("/tiles/watercolour/13/3711/3309.png", 404);
    Get("/tiles/terrain/3/8/1.png", 404);  // outside the world
}

TEST_F(MapDevServerTest, AutocompleteMatchesWordPrefixesWithoutAccentsOrCase) {
    const struct {
        std::string input;
        std::string firstId;
    } cases[] = {{"canical", "quenby-canical-novo"},
                 {"HARB", "quenby-harbourton"},
                 {"vila ext", "quenby-vila-exterior"},
                 {"Sítio", "quenby-sitio-da-lombada"},
                 {"zzz", ""},
                 {"", ""}};
    for (const auto& c : cases) {
        const auto predictions = MapServiceReader::ReadAutocomplete(
            Get("/maps/api/place/autocomplete/json?input=" + platform::UrlText::Encode(c.input) +
                "&key=k"));
        if (c.firstId.empty()) {
            EXPECT_TRUE(predictions.empty()) << c.input;
        } else {
            ASSERT_FALSE(predictions.empty()) << c.input;
            EXPECT_EQ(predictions[0].placeId, c.firstId) << c.input;
        }
    }
}

TEST_F(MapDevServerTest, GeocodingFindsTheNearestPlaceWithinTwoKilometres) {
    const auto near =
        MapServiceReader::ReadLocations(Get("/maps/api/geocode/json?latlng=32.6671,-17.0300"));
    ASSERT_FALSE(near.empty());
    EXPECT_EQ(near[0].placeId, "quenby-santa-luzia");
    EXPECT_EQ(near[0].name, "Santa Luzia, Quenby");
    EXPECT_NEAR(near[0].location.x, -17.0302, 1e-4);
    EXPECT_TRUE(
        MapServiceReader::ReadLocations(Get("/maps/api/geocode/json?latlng=32.5,-16.5")).empty());
    EXPECT_TRUE(
        MapServiceReader::ReadLocations(Get("/maps/api/geocode/json?latlng=nonsense")).empty());

    const auto details = MapServiceReader::ReadLocations(
        Get("/maps/api/place/details/json?place_id=quenby-pico-alto"));
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0].placeId, "quenby-pico-alto");
    EXPECT_TRUE(
        MapServiceReader::ReadLocations(Get("/maps/api/place/details/json?place_id=nowhere"))
            .empty());
}

TEST_F(MapDevServerTest, DirectionsFollowTheRoadsFromOriginToDestination) {
    const auto routes = MapServiceReader::ReadDirections(
        Get("/maps/api/directions/json?origin=32.651,-16.915&destination=32.7371,-16.7384"));
    ASSERT_EQ(routes.size(), 1u);
    const auto line = platform::EncodedPolyline::Decode(routes[0].overviewPolyline);
    ASSERT_GE(line.size(), 4u);
    EXPECT_NEAR(line.front().x, -16.915, 1e-4);
    EXPECT_NEAR(line.back().y, 32.7371, 1e-4);
    ASSERT_EQ(routes[0].legs.size(), 1u);
    // Harbourton to Caniçal Novo along the coast road: some 20 km.
    EXPECT_GT(routes[0].legs[0].distanceMetres, 18000);
    EXPECT_LT(routes[0].legs[0].distanceMetres, 30000);
    EXPECT_NEAR(routes[0].legs[0].durationSeconds, routes[0].legs[0].distanceMetres / (40 / 3.6),
                1);
    // No road reaches the other island.
    EXPECT_TRUE(
        MapServiceReader::ReadDirections(
            Get("/maps/api/directions/json?origin=32.651,-16.915&destination=33.0601,-16.3421"))
            .empty());
}

TEST_F(MapDevServerTest, TheAppsClientReachesEveryService) {
    platform::CurlHttp http;
    engine::Scene scene;
    scene.AddFrameHook([&] { http.Poll(); });
    platform::MapWebClient client(http, server.MapsWebBase());
    scene.AddFrameHook([&] { client.Poll(); });
    std::vector<std::string> answers;
    const auto keep = [&](const std::string& body) { answers.push_back(body); };
    client.FindAutocomplete("k", "Porto Novo", keep);
    client.FindLocationName("k", {-16.774f, 32.7f}, keep);
    client.FindPlaceDetails("k", "quenby-porto-novo", keep);
    client.FindDirection("k", {-16.915f, 32.651f}, {-16.774f, 32.7f}, keep);
    test::NetworkFrames::RunUntil(scene, http, [&] { return answers.size() == 4; });
    EXPECT_EQ(client.Pending(), 0);
    for (const std::string& answer : answers) {
        EXPECT_NE(answer.find(R"("status":"OK")"), std::string::npos) << answer;
    }
}

}  // namespace
}  // namespace halden
