// Rectangles resolved from anchors, pivot, position, size, scale and
// rotation, on the 1080 × 1920 reference screen and on other windows.
#include <gtest/gtest.h>

#include "engine/RectResolver.h"
#include "engine/Screen.h"
#include "engine/UiFixture.h"

namespace halden::engine {
namespace {

using testing::Box;
using testing::Placement;

// Checks how anchors, pivot, position and size become a screen rectangle, first through a table of
// presets and then through nesting, scale, rotation and window changes. Placements measure y
// upwards from the parent's bottom, while screen rectangles measure it downwards from the top, so
// expected values flip that axis. Rectangles are read straight after a change, with no frame or
// rebuild between. Comparisons allow a thousandth of a unit for rounding.
void ExpectRect(const ScreenRect& actual, const ScreenRect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    EXPECT_NEAR(actual.width, expected.width, 1e-3);
    EXPECT_NEAR(actual.height, expected.height, 1e-3);
}

// A placement lists the lower-left anchor, upper-right anchor, pivot, position and size. The size
// is added to the span between the anchors: StretchLeftOffset has -100 on a span of 1920, giving a
// height of 1820, centred at y 50.
struct PresetCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    Placement placement;
    // For BottomRight the pivot lies 30 left of and 40 above the screen's corner, at (1050, 1880);
    // the box reaches 200 left and 100 up from there, to (850, 1780).
    ScreenRect expected;
};

class AnchorPresetTest : public ::testing::TestWithParam<PresetCase> {
  protected:
    testing::ReferenceScreen screen;
    Scene scene;
};

TEST_P(AnchorPresetTest, ResolvesToTheScreenRectangle) {
    Node& canvas = testing::AddCanvas(scene, "Canvas").GetNode();
    Node& box = Box(canvas, "Box", GetParam().placement);
    ExpectRect(RectResolver::ScreenRectOf(box), GetParam().expected);
}

// A 200 × 100 box at each anchor preset with the matching pivot, then
// stretched presets and pivots away from the anchor.
INSTANTIATE_TEST_SUITE_P(
    Presets, AnchorPresetTest,
    ::testing::Values(
        PresetCase{"TopLeft", {{0, 1}, {0, 1}, {0, 1}, {10, -20}, {200, 100}}, {10, 20, 200, 100}},
        PresetCase{"TopCenter", {{.5f, 1}, {.5f, 1}, {.5f, 1}, {}, {200, 100}}, {440, 0, 200, 100}},
        PresetCase{"TopRight", {{1, 1}, {1, 1}, {1, 1}, {}, {200, 100}}, {880, 0, 200, 100}},
        PresetCase{
            "MiddleLeft", {{0, .5f}, {0, .5f}, {0, .5f}, {}, {200, 100}}, {0, 910, 200, 100}},
        PresetCase{
            "Center", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {}, {200, 100}}, {440, 910, 200, 100}},
        PresetCase{
            "MiddleRight", {{1, .5f}, {1, .5f}, {1, .5f}, {}, {200, 100}}, {880, 910, 200, 100}},
        PresetCase{"BottomLeft", {{0, 0}, {0, 0}, {0, 0}, {}, {200, 100}}, {0, 1820, 200, 100}},
        PresetCase{
            "BottomCenter", {{.5f, 0}, {.5f, 0}, {.5f, 0}, {}, {200, 100}}, {440, 1820, 200, 100}},
        PresetCase{
            "BottomRight", {{1, 0}, {1, 0}, {1, 0}, {-30, 40}, {200, 100}}, {850, 1780, 200, 100}},
        PresetCase{
            "StretchAll", {{0, 0}, {1, 1}, {.5f, .5f}, {}, {-40, -40}}, {20, 20, 1040, 1880}},
        PresetCase{"StretchTop", {{0, 1}, {1, 1}, {.5f, 1}, {}, {0, 300}}, {0, 0, 1080, 300}},
        PresetCase{"StretchLeftOffset",
                   {{0, 0}, {0, 1}, {0, .5f}, {50, 0}, {120, -100}},
                   {50, 50, 120, 1820}},
        PresetCase{"CenterPivotLowerLeft",
                   {{.5f, .5f}, {.5f, .5f}, {0, 0}, {}, {200, 100}},
                   {540, 860, 200, 100}},
        PresetCase{"CenterPivotUpperRight",
                   {{.5f, .5f}, {.5f, .5f}, {1, 1}, {}, {200, 100}},
                   {340, 960, 200, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

class RectResolverTest : public ::testing::Test {
  protected:
    testing::ReferenceScreen screen;
    Scene scene;
    Node& canvas = testing::AddCanvas(scene, "Canvas").GetNode();
};

TEST_F(RectResolverTest, ChildrenArePlacedInTheirParentsRectangle) {
    Node& panel = testing::BoxAt(canvas, "Panel", 100, 200, 400, 400);
    // The panel's lower-right corner is (500, 600). The offset moves the box's own corner to (490,
    // 590), and taking off its size of 50 gives (440, 540).
    Node& inner = Box(panel, "Inner", {{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 50}});
    ExpectRect(RectResolver::ScreenRectOf(inner), {440, 540, 50, 50});
}

TEST_F(RectResolverTest, ScaleAndRotationTurnAboutThePivot) {
    Node& box = Box(canvas, "Box", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {}, {200, 100}});
    box.Rect().scale = {2, 2};
    ExpectRect(RectResolver::ScreenRectOf(box), {340, 860, 400, 200});
    // Scale goes back to 1 so that the next rectangle shows the turn alone: width and height swap
    // about the centre (540, 960).
    box.Rect().scale = {1, 1};
    box.Rect().rotation = 90;
    ExpectRect(RectResolver::ScreenRectOf(box), {490, 860, 100, 200});

    // Counter-clockwise: the top-right corner of an upright box ends at the top left.
    Node& pivoted = Box(canvas, "Pivoted", {{.5f, .5f}, {.5f, .5f}, {0, 0}, {}, {200, 100}});
    // The pivot, the lower-left corner, stays at (540, 960). The upper-right corner starts 200
    // right and 100 up from it; a quarter turn makes that 100 left and 200 up, or (440, 760).
    pivoted.Rect().rotation = 90;
    const auto corners = RectResolver::Resolve(pivoted).ScreenCorners();
    EXPECT_NEAR(corners[2].x, 440, 1e-3);  // upper right, once turned
    EXPECT_NEAR(corners[2].y, 760, 1e-3);
}

TEST_F(RectResolverTest, ScreenPointsMapIntoTheRectangle) {
    Node& box = Box(canvas, "Box", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {}, {200, 100}});
    box.Rect().rotation = 90;
    Vector2 local;
    ASSERT_TRUE(RectResolver::ScreenPointToLocalPoint(box, {540, 960 - 80}, local));
    EXPECT_NEAR(local.x, 80, 1e-3);  // up the screen is along the turned x axis
    EXPECT_NEAR(local.y, 0, 1e-3);
    // This point is 90 above the centre, inside only because the long side now stands upright; the
    // next one, 80 to the right, would be inside only without the turn.
    EXPECT_TRUE(RectResolver::Resolve(box).ContainsScreenPoint({540, 870}));
    EXPECT_FALSE(RectResolver::Resolve(box).ContainsScreenPoint({620, 960}));

    // A zero scale flattens the box to a point, so no local point can be worked out and the call
    // reports failure.
    box.Rect().scale = {0, 0};
    EXPECT_FALSE(RectResolver::ScreenPointToLocalPoint(box, {540, 960}, local));
}

TEST_F(RectResolverTest, RootFollowsTheWindowAndNestedCanvasesDoNot) {
    // Both axes shrink alike, 432 / 1080 = 768 / 1920 = 0.4, so the root keeps its reference size
    // in units.
    Screen::SetPixelSize(432, 768);
    EXPECT_FLOAT_EQ(Screen::ScaleFactor(), 0.4f);
    ExpectRect(RectResolver::ScreenRectOf(canvas), {0, 0, 1080, 1920});

    // The smaller ratio sets the scale: min(1080 / 1080, 1080 / 1920) = 0.5625, and 1080 / 0.5625
    // = 1920 units on each side.
    Screen::SetPixelSize(1080, 1080);  // a square window: the root grows sideways
    ExpectRect(RectResolver::ScreenRectOf(canvas), {0, 0, 1920, 1920});
    Node& right = Box(canvas, "Right", {{1, 1}, {1, 1}, {1, 1}, {}, {100, 100}});
    ExpectRect(RectResolver::ScreenRectOf(right), {1820, 0, 100, 100});

    Node& nested = testing::BoxAt(canvas, "Nested", 10, 10, 300, 300);
    // A canvas below another one keeps its placed rectangle instead of taking the window's size.
    nested.AddComponent<Canvas>();
    ExpectRect(RectResolver::ScreenRectOf(nested), {10, 10, 300, 300});
}

}  // namespace
}  // namespace halden::engine
