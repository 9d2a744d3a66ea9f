// Numbers from outside that no position or count can hold: the map
// services' answers and the region data keep only what lies on the globe,
// and a count too large for its type reads as none.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/MapServiceReader.h"
#include "platform/RegionData.h"

namespace halden::platform {
namespace {

// Feeds answers with numbers that are well-formed JSON but out of range to MapServiceReader and
// RegionData, and checks what survives. Geocoding builds a one-result answer around a latitude and
// longitude passed as text, so forms such as "-0" or "1.8e308" reach the reader exactly as
// written. The tests share no state. Positions out of range vanish from the result, while leg
// figures out of range become 0 and their leg stays.
std::string Geocoding(const std::string& lat, const std::string& lng) {
    return R"({"status":"OK","results":[{"place_id":"p","formatted_address":"P","geometry":)"
           R"({"location":{"lat":)" +
           lat + R"(,"lng":)" + lng + "}}}]}";
}

TEST(OffTheGlobeTest, AResultOffTheGlobeIsDropped) {
    // Each pair is latitude, then longitude. 91 and -180.5 lie just past the limits of 90 and 180,
    // 3e76 fits a double but not a float, and 1.8e308 is beyond even a double.
    const std::vector<std::pair<std::string, std::string>> off = {
        {"3e76", "-16.9"}, {"91", "0"}, {"0", "-180.5"}, {"-1.8e308", "1.8e308"}};
    for (const auto& [lat, lng] : off) {
        EXPECT_TRUE(MapServiceReader::ReadLocations(Geocoding(lat, lng)).empty()) << lat << lng;
    }
    const auto kept = MapServiceReader::ReadLocations(Geocoding("-0", "-16.9"));
    ASSERT_EQ(kept.size(), 1u);
    // Latitude lands in y and longitude in x. Negative zero compares equal to 0, so either sign
    // passes.
    EXPECT_EQ(kept[0].location.y, 0);
    EXPECT_FLOAT_EQ(kept[0].location.x, -16.9f);
    EXPECT_TRUE(MapServiceReader::ReadLocations(
                    R"({"status":"OK","result":{"place_id":"p","geometry":{"location":)"
                    R"({"lat":1e39,"lng":0}}}})")
                    .empty())
        << "a details answer's single result";
}

TEST(OffTheGlobeTest, ALegFigureNoCountCanHoldReadsAsNone) {
    // 1.7e308 is a finite double, so a check for infinity alone would let it through to the
    // integer conversion, which C++ leaves undefined for such values.
    const auto routes = MapServiceReader::ReadDirections(
        R"({"status":"OK","routes":[{"overview_polyline":{"points":""},"legs":[)"
        R"({"duration":{"value":1.7e308},"distance":{"value":-1e300}},)"
        R"({"duration":{"value":600},"distance":{"value":4200}}]}]})");
    ASSERT_EQ(routes.size(), 1u);
    ASSERT_EQ(routes[0].legs.size(), 2u);
    EXPECT_EQ(routes[0].legs[0].durationSeconds, 0);
    EXPECT_EQ(routes[0].legs[0].distanceMetres, 0);
    EXPECT_EQ(routes[0].legs[1].durationSeconds, 600);
    EXPECT_EQ(routes[0].legs[1].distanceMetres, 4200);
}

TEST(OffTheGlobeTest, RegionPositionsOffTheGlobeAreLeftOut) {
    // GeoJSON puts longitude first, so 1e39 is a longitude and 95 a latitude. Place "a" has only
    // that one point and goes entirely, while the road loses its middle point and keeps the other
    // two.
    const auto region =
        RegionData::Read(R"({"type":"FeatureCollection","features":[)"
                         R"({"type":"Feature","properties":{"kind":"place","id":"a"},)"
                         R"("geometry":{"type":"Point","coordinates":[1e39,32]}},)"
                         R"({"type":"Feature","properties":{"kind":"place","id":"b"},)"
                         R"("geometry":{"type":"Point","coordinates":[-16.9,32.6]}},)"
                         R"({"type":"Feature","properties":{"kind":"road"},)"
                         R"("geometry":{"type":"LineString","coordinates":)"
                         R"([[-16.9,32.6],[-16.8,95],[-16.7,32.7]]}}]})");
    ASSERT_TRUE(region);
    ASSERT_EQ(region->places.size(), 1u);
    EXPECT_EQ(region->places[0].id, "b");
    ASSERT_EQ(region->roads.size(), 1u);
    ASSERT_EQ(region->roads[0].points.size(), 2u);
    for (const auto point : region->roads[0].points) {
        EXPECT_TRUE(std::isfinite(point.x) && std::abs(point.y) <= 90);
    }
}

}  // namespace
}  // namespace halden::platform
