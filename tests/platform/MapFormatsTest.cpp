// The encoded polyline format and the readers of the map web services.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/EncodedPolyline.h"
#include "platform/MapServiceReader.h"

namespace halden::platform {
namespace {

// Turns map data from text into values: encoded polylines into points and back, and JSON answers
// of map services into plain records. Points hold longitude in x and latitude in y, while the
// encoded text gives latitude first, so the checks also catch swapped axes. The readers return an
// empty list for an answer they cannot use, and a field missing from an entry reads as empty or 0.
TEST(EncodedPolylineTest, DecodesThePublishedExample) {
    const auto points = EncodedPolyline::Decode("_p~iF~ps|U_ulLnnqC_mqNvxq`@");
    const std::vector<engine::Vector2> expected{
        {-120.2f, 38.5f}, {-120.95f, 40.7f}, {-126.453f, 43.252f}};
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].x, expected[i].x, 1e-5) << i;
        EXPECT_NEAR(points[i].y, expected[i].y, 1e-5) << i;
    }
    EXPECT_EQ(EncodedPolyline::Encode(expected), "_p~iF~ps|U_ulLnnqC_mqNvxq`@");
}

TEST(EncodedPolylineTest, ARouteOfOurOwnSurvivesTheRoundTrip) {
    const std::vector<engine::Vector2> route{
        {-17.0302f, 32.6671f}, {-16.98f, 32.66f}, {-16.9401f, 32.6623f}, {-16.915f, 32.651f},
        {-16.86f, 32.668f},    {-16.774f, 32.7f}, {-16.7384f, 32.7371f}, {-16.712f, 32.7388f}};
    // Points are stored as differences from the one before, so a rounding slip would add up along
    // the route; the last point is held to the same tolerance as the first.
    const auto decoded = EncodedPolyline::Decode(EncodedPolyline::Encode(route));
    ASSERT_EQ(decoded.size(), route.size());
    for (size_t i = 0; i < route.size(); ++i) {
        EXPECT_NEAR(decoded[i].x, route[i].x, 1e-5) << i;
        EXPECT_NEAR(decoded[i].y, route[i].y, 1e-5) << i;
    }
}

TEST(EncodedPolylineTest, BrokenTextsKeepThePointsBeforeTheFault) {
    // A point counts only once both its numbers are complete: a latitude alone gives 0 points, and
    // a lone third number after a full pair leaves 1. The byte 1 lies below the format's lowest
    // character, 63. A '~' is 126 - 63 = 63, whose bit 32 says that more follows, so forty of them
    // are one number that never ends.
    const struct {
        std::string text;
        size_t points;
    } cases[] = {{"", 0},
                 {"_p~iF", 0},
                 {"_p~iF~ps|U_ulL", 1},
                 {"_p~iF~ps|U\x01", 1},
                 {std::string(40, '~'), 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(EncodedPolyline::Decode(c.text).size(), c.points) << c.text;
    }
}

TEST(MapServiceReaderTest, ReadsPredictions) {
    const auto predictions = MapServiceReader::ReadAutocomplete(
        R"({"status":"OK","predictions":[{"place_id":"a","description":"Porto Novo","types":["locality"]},
            {"description":"no id"}]})");
    ASSERT_EQ(predictions.size(), 2u);
    EXPECT_EQ(predictions[0].placeId, "a");
    EXPECT_EQ(predictions[0].description, "Porto Novo");
    // The entry without an id is kept with an empty one, not dropped.
    EXPECT_EQ(predictions[1].placeId, "");
}

TEST(MapServiceReaderTest, ReadsGeocodingResultsAndASingleDetailsResult) {
    const auto geocoded = MapServiceReader::ReadLocations(
        R"({"status":"OK","results":[{"place_id":"h","formatted_address":"Harbourton",
            "geometry":{"location":{"lat":32,"lng":-16.5}}}]})");
    ASSERT_EQ(geocoded.size(), 1u);
    EXPECT_EQ(geocoded[0].name, "Harbourton");
    // Both values are exact in a float, so plain equality works.
    EXPECT_EQ(geocoded[0].location, (engine::Vector2{-16.5f, 32}));  // whole numbers too

    // Here one object stands under "result" and its title under "name", where geocoding has an
    // array and "formatted_address"; both come out as the same list.
    const auto details = MapServiceReader::ReadLocations(
        R"({"status":"OK","result":{"place_id":"p","name":"Pico Alto",
            "geometry":{"location":{"lat":32.76,"lng":-16.9355}}}})");
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0].placeId, "p");
    EXPECT_EQ(details[0].name, "Pico Alto");
    EXPECT_FLOAT_EQ(details[0].location.y, 32.76f);
}

TEST(MapServiceReaderTest, ReadsRoutesWithTheirLegs) {
    const auto routes = MapServiceReader::ReadDirections(
        R"({"status":"OK","routes":[{"overview_polyline":{"points":"_p~iF~ps|U"},
            "legs":[{"duration":{"value":61,"text":"1 min"},"distance":{"value":800}},{"duration":{"value":9}}]}]})");
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_EQ(routes[0].overviewPolyline, "_p~iF~ps|U");
    ASSERT_EQ(routes[0].legs.size(), 2u);
    EXPECT_EQ(routes[0].legs[0].durationSeconds, 61);
    EXPECT_EQ(routes[0].legs[0].distanceMetres, 800);
    EXPECT_EQ(routes[0].legs[1].durationSeconds, 9);
    // A leg without a distance stays in the route and counts as 0 metres.
    EXPECT_EQ(routes[0].legs[1].distanceMetres, 0);
}

TEST(MapServiceReaderTest, AnAnswerThatIsNotOkHasNoResults) {
    // The first has entries for the readers but a status other than OK, the second no status, the
    // third an object where a list belongs. The others are not an object, cut short, or empty.
    const std::string answers[] = {
        R"({"status":"ZERO_RESULTS","results":[{"place_id":"x"}],"routes":[{}],"predictions":[{}]})",
        R"({"results":[{"place_id":"x"}]})",
        R"({"status":"OK","results":{"place_id":"x"}})",
        "[1,2]",
        "{\"status\":\"OK\",",
        ""};
    for (const std::string& answer : answers) {
        EXPECT_TRUE(MapServiceReader::ReadAutocomplete(answer).empty()) << answer;
        EXPECT_TRUE(MapServiceReader::ReadLocations(answer).empty()) << answer;
        EXPECT_TRUE(MapServiceReader::ReadDirections(answer).empty()) << answer;
    }
}

}  // namespace
}  // namespace halden::platform
