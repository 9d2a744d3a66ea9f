// The sub-region of a position: a table over two squares that share a side,
// then the shipped region data with its own places.
#include "map/SubRegionLocator.h"

#include <gtest/gtest.h>

#include <string>

namespace halden {
namespace {

using WarningLocal = API::WarningLocal;

// NS is the square 0..1 × 0..1 and SS the one east of it, 1..2 × 0..1,
// offset by (10, 10) so that (0, 0) is at sea.
constexpr const char* kTwoSquares = R"({"type":"FeatureCollection","features":[
 {"type":"Feature","properties":{"kind":"region","code":"NS","name":"West"},
  "geometry":{"type":"Polygon","coordinates":[[[10,10],[11,10],[11,11],[10,11],[10,10]]]}},
 {"type":"Feature","properties":{"kind":"region","code":"SS","name":"East"},
  "geometry":{"type":"Polygon","coordinates":[[[11,10],[12,10],[12,11],[11,11],[11,10]]]}},
 {"type":"Feature","properties":{"kind":"region","code":"XX","name":"Other"},
  "geometry":{"type":"Polygon","coordinates":[[[20,20],[21,20],[21,21],[20,21],[20,20]]]}}]})";

// AreaAt finds the area that holds a point, and SubRegionAt turns that area's code into a
// WarningLocal. It gives nullopt in two different cases: no area there, or an area whose code has
// no WarningLocal.
TEST(SubRegionLocatorTest, FindsTheSquareOfEachPointAndNoneOutside) {
    const auto data = platform::RegionData::Read(kTwoSquares);
    // Stops the test when the text could not be read, before data is dereferenced.
    ASSERT_TRUE(data);
    const SubRegionLocator locator(*data);
    struct Case {
        const char* what;
        double lon, lat;
        std::optional<WarningLocal> expected;
    };
    // Longitude comes first, as in the coordinates of the data. Sides and corners belong to an
    // area, without any margin: 12 is still in the east square, 12.0001 is not. Where both squares
    // hold a point, such as (11, 10.5), the one listed first wins, so swapping the features would
    // change these results.
    const Case cases[] = {
        {"inside the west square", 10.5, 10.5, WarningLocal::NS},
        {"inside the east square", 11.5, 10.2, WarningLocal::SS},
        {"on the shared side: the first area", 11, 10.5, WarningLocal::NS},
        {"on the shared corner", 11, 11, WarningLocal::NS},
        {"on the east square's outer side", 12, 10.5, WarningLocal::SS},
        {"on the west square's lower side", 10.3, 10, WarningLocal::NS},
        {"just outside the east side", 12.0001, 10.5, std::nullopt},
        {"beside the squares", 13, 10.5, std::nullopt},
        {"the unset position", 0, 0, std::nullopt},
        {"an area of an unknown code", 20.5, 20.5, std::nullopt},
    };
    for (const Case& c : cases) {
        // Adds the case's name to a failure, since the checks alone would not say which point was
        // wrong.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(locator.SubRegionAt(c.lon, c.lat), c.expected);
    }
    // The area is found even though SubRegionAt gave nullopt for the same point, which shows that
    // only the code was unknown.
    ASSERT_NE(locator.AreaAt(20.5, 20.5), nullptr);
    EXPECT_EQ(locator.AreaAt(20.5, 20.5)->code, "XX");
}

TEST(SubRegionLocatorTest, ThePointsOfTheRegionLieInTheirSubRegions) {
    const SubRegionLocator locator(platform::RegionData::Quenby());
    struct Case {
        const char* what;
        double lon, lat;
        std::optional<WarningLocal> expected;
    };
    // The corner shared by two areas gives NS because of the order of the areas in the shipped
    // data; reordering them can change that answer while the others stay. The sea cases make sure
    // that a point near the coast is not pulled into the nearest area.
    const Case cases[] = {
        {"Harbourton", -16.915, 32.651, WarningLocal::SS},
        {"the north coast", -16.95, 32.83, WarningLocal::NS},
        {"the central ridge", -16.95, 32.745, WarningLocal::UP},
        {"the outer isle's town", -16.3421, 33.0601, WarningLocal::OI},
        {"a corner NorthShore and SouthShore share", -17.27, 32.74051, WarningLocal::NS},
        {"the sea south of the island", -16.9, 32.55, std::nullopt},
        {"the sea between the islands", -16.5, 32.95, std::nullopt},
        {"far off the islands", 2.35, 48.85, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(locator.SubRegionAt(c.lon, c.lat), c.expected);
    }
    // Every place the data names lies in the sub-region it is filed under.
    ASSERT_FALSE(platform::RegionData::Quenby().places.empty());
    // An empty list would pass this loop unseen, hence the check before it.
    for (const platform::RegionPlace& place : platform::RegionData::Quenby().places) {
        // A place keeps its longitude in x and its latitude in y, the order AreaAt expects.
        const platform::RegionArea* area = locator.AreaAt(place.position.x, place.position.y);
        // Ends the test at the first place outside all areas, since the next line reads through
        // the pointer. A wrong region there is only noted, and the loop goes on to the other
        // places.
        ASSERT_NE(area, nullptr) << place.name;
        EXPECT_EQ(area->code, place.region) << place.name;
    }
}

}  // namespace
}  // namespace halden
