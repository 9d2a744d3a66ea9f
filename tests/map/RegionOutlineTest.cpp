// Outlines of the map's areas: path data flattened into polygons, points
// inside, in holes and near a small shape's edge, and path data we do not
// draw with.
#include "map/RegionOutline.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace halden {
namespace {

using engine::Vector2;

// Path text becomes polygons, one for each M, and an outline is built from filled polygons,
// optional hole polygons and an optional margin. Contains then answers for single points.
// PathDataOf takes the path text out of an SVG document, ready for FromPathData. Text that cannot
// be used raises std::invalid_argument in both.
TEST(RegionOutline, FlattensLinesAndCurvesIntoClosedPolygons) {
    const auto polygons = RegionOutline::FromPathData(
        "M 0 0 L 100 0 L 100,100 L 0 100 Z M 200 0 C 250 -50 300 50 350 0 L 350 100 Z");
    ASSERT_EQ(polygons.size(), 2U);
    // Z does not repeat the first point: M and three L give four points. A comma and a blank
    // separate numbers alike.
    EXPECT_EQ(polygons[0].size(), 4U);
    EXPECT_EQ(polygons[0][2], (Vector2{100, 100}));
    // The curve ends where it says, and passes between its control points.
    const auto& curved = polygons[1];
    EXPECT_EQ(curved.front(), (Vector2{200, 0}));
    EXPECT_GT(curved.size(), 10U);
    // The last point is the L to (350, 100), so the curve's end is the one before it.
    EXPECT_NEAR(curved[curved.size() - 2].x, 350, 1e-3);
    // The curve's halfway point: x = (200 + 3·250 + 3·300 + 350) / 8 = 275, y = (0 - 150 + 150 +
    // 0) / 8 = 0.
    const Vector2 middle = curved[curved.size() / 2 - 1];
    EXPECT_NEAR(middle.x, 275, 1e-3);
    EXPECT_NEAR(middle.y, 0, 1e-3);
}

TEST(RegionOutline, HoldsPointsInsideItsShapesOutsideItsHolesAndWithinItsMargin) {
    const auto square = RegionOutline::FromPathData("M 0 0 L 100 0 L 100 100 L 0 100 Z");
    const auto hole = RegionOutline::FromPathData("M 40 40 L 60 40 L 60 60 L 40 60 Z");
    const RegionOutline withHole(square, hole);
    const RegionOutline withMargin(square, {}, 10);
    struct Case {
        Vector2 point;
        bool inWithHole;
        bool inWithMargin;
    };
    // The margin of 10 is a true distance to the edge: (105, 50) is 5 away and counts, (111, 50)
    // is 11 away and does not. Beyond the corner, (108, 108) is 8 off on each axis but about 11.3
    // away, so it stays outside.
    for (const Case& c :
         {Case{{20, 20}, true, true}, Case{{50, 50}, false, true}, Case{{105, 50}, false, true},
          Case{{50, -9}, false, true}, Case{{111, 50}, false, false},
          Case{{108, 108}, false, false}, Case{{-50, 50}, false, false}}) {
        EXPECT_EQ(withHole.Contains(c.point), c.inWithHole) << c.point.x << "," << c.point.y;
        EXPECT_EQ(withMargin.Contains(c.point), c.inWithMargin) << c.point.x << "," << c.point.y;
    }
}

TEST(RegionOutline, ReadsThePathOfAnSvgDocument) {
    const std::string svg =
        R"(<!-- a comment --><svg width="10"><path d="M 1 2 L 3 4 L 5 0 Z" fill="#FFF"/></svg>)";
    EXPECT_EQ(RegionOutline::PathDataOf(svg), "M 1 2 L 3 4 L 5 0 Z");
    EXPECT_THROW(RegionOutline::PathDataOf("<svg><rect/></svg>"), std::invalid_argument);
}

TEST(RegionOutline, RefusesPathDataItDoesNotDraw) {
    // In turn: relative lower-case commands, an arc, a word where a number belongs, and a curve
    // with no M before it to give its start.
    for (const char* data :
         {"M 0 0 l 10 0 l 0 10 z", "M 0 0 A 5 5 0 0 1 10 10 Z", "M 0 x", "C 1 2 3 4 5 6"}) {
        EXPECT_THROW(RegionOutline::FromPathData(data), std::invalid_argument) << data;
    }
}

}  // namespace
}  // namespace halden
