// The picker's grid layout: cells that fill the width with shared borders,
// rows from the child count, the start corners and axes, the stored counts,
// and the event after a change of size.
#include "widgets/VellCalendarLayoutGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/LayoutRebuilder.h"
#include "engine/RectResolver.h"
#include "engine/UiFixture.h"

namespace halden {
namespace {

using engine::Node;
using engine::ScreenRect;

// Each test builds a grid with Grid, lays it out with Layout and reads the cells' places on the
// screen with At. The canvas is made from the scene in its initializer, so the scene has to be
// declared first.
class VellCalendarLayoutGroupTest : public ::testing::Test {
  protected:
    engine::Scene scene;
    Node& canvas = engine::testing::AddCanvas(scene, "Canvas").GetNode();

    // The box stands at the canvas corner, so screen positions can be read as positions inside the
    // grid. New cells go to the end of the shared list: after a second call in one test, At would
    // still count from the first grid's cells.
    VellCalendarLayoutGroup& Grid(float width, float height, int children) {
        Node& node = engine::testing::BoxAt(canvas, "Grid", 0, 0, width, height);
        auto& grid = node.AddComponent<VellCalendarLayoutGroup>();
        for (int i = 0; i < children; ++i) {
            cells.push_back(&node.CreateChild("Cell_" + std::to_string(i)));
        }
        return grid;
    }
    void Layout(VellCalendarLayoutGroup& grid) {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(grid.GetNode());
    }
    ScreenRect At(size_t i) const { return engine::RectResolver::ScreenRectOf(*cells[i]); }

    std::vector<Node*> cells;
};

// With a border of 1 shared between neighbours, a cell is (701 - 1) / 7 + 1 = 101 wide while the
// next one starts only 100 further on. The last starts at 600 and ends exactly at 701.
TEST_F(VellCalendarLayoutGroupTest, SevenColumnsOf701FillTheWidthWithSharedBorders) {
    VellCalendarLayoutGroup& grid = Grid(701, 600, 14);
    Layout(grid);
    EXPECT_FLOAT_EQ(grid.CellSize().x, 101);
    EXPECT_FLOAT_EQ(grid.CellSize().y, 101);  // square by default
    for (size_t column = 0; column < 7; ++column) {
        EXPECT_FLOAT_EQ(At(column).x, 100.0f * static_cast<float>(column)) << column;
        EXPECT_FLOAT_EQ(At(column).width, 101);
        EXPECT_FLOAT_EQ(At(7 + column).y, 100) << column;  // second row, borders shared
    }
    EXPECT_FLOAT_EQ(At(6).x + At(6).width, 701);
    // Two rows of 101 sharing one border.
    EXPECT_FLOAT_EQ(grid.ContentDimension().x, 701);
    EXPECT_FLOAT_EQ(grid.ContentDimension().y, 201);
}

// Width and height follow the same rule: (301 - 1) / 3 + 1 and (401 - 1) / 4 + 1 are both 101.
// Child 9 is the first of the fourth row, at 3 * 100 = 300.
TEST_F(VellCalendarLayoutGroupTest, RowsFollowTheChildCountAndCellsCanTakeAFixedRowHeight) {
    VellCalendarLayoutGroup& grid = Grid(301, 401, 10);
    grid.SetConstraintColCount(3);
    grid.SetConstraintRowCount(4);
    grid.m_SquareCell = false;
    Layout(grid);
    EXPECT_FLOAT_EQ(grid.CellSize().x, 101);
    EXPECT_FLOAT_EQ(grid.CellSize().y, 101);
    EXPECT_FLOAT_EQ(grid.ContentDimension().y, 4 * 100 + 1);  // 10 children make 4 rows
    EXPECT_FLOAT_EQ(At(9).y, 300);
    EXPECT_FLOAT_EQ(At(9).x, 0);

    // Or the height of another rectangle, when the group is told to use it.
    Node& reference = engine::testing::BoxAt(canvas, "Reference", 0, 0, 100, 801);
    // The reference alone changes nothing. Once the flag is set too, the cell height becomes (801
    // - 1) / 4 + 1 = 201, and the fourth row starts at 3 * 200 = 600.
    grid.m_RectTransformHeightReference = &reference.Rect();
    Layout(grid);
    EXPECT_FLOAT_EQ(grid.CellSize().y, 101);  // the flag is not set
    grid.m_GetOtherRectTranformHeight = true;
    Layout(grid);
    EXPECT_FLOAT_EQ(grid.CellSize().y, 201);
    EXPECT_FLOAT_EQ(At(9).y, 600);
}

// Cells of (101 - 1) / 2 + 1 = 51 stand 50 apart, so every position is 0 or 50. The corner decides
// where the first child goes and the axis which way the second goes from there: from the lower
// right along the vertical axis it goes up, from (50, 50) to (50, 0).
TEST_F(VellCalendarLayoutGroupTest, CellsStartFromTheChosenCornerAlongTheChosenAxis) {
    struct Case {
        VellCalendarLayoutGroup::Corner corner;
        VellCalendarLayoutGroup::Axis axis;
        float secondX;  // where the child after the first goes
        float secondY;
        float firstX;
        float firstY;
    };
    using Corner = VellCalendarLayoutGroup::Corner;
    using Axis = VellCalendarLayoutGroup::Axis;
    // Four children in a 2 × 2 grid of 51-unit cells.
    const Case cases[] = {
        {Corner::UpperLeft, Axis::Horizontal, 50, 0, 0, 0},
        {Corner::UpperRight, Axis::Horizontal, 0, 0, 50, 0},
        {Corner::LowerLeft, Axis::Horizontal, 50, 50, 0, 50},
        {Corner::LowerRight, Axis::Vertical, 50, 0, 50, 50},
        {Corner::UpperLeft, Axis::Vertical, 0, 50, 0, 0},
    };
    VellCalendarLayoutGroup& grid = Grid(101, 101, 4);
    grid.SetConstraintColCount(2);
    // One grid serves all cases, so each also shows that a new corner and axis take effect at the
    // next layout, whatever was set before.
    for (const Case& c : cases) {
        grid.SetStartCorner(c.corner);
        grid.SetStartAxis(c.axis);
        Layout(grid);
        const auto corner = static_cast<int>(c.corner);
        EXPECT_FLOAT_EQ(At(0).x, c.firstX) << corner;
        EXPECT_FLOAT_EQ(At(0).y, c.firstY) << corner;
        EXPECT_FLOAT_EQ(At(1).x, c.secondX) << corner;
        EXPECT_FLOAT_EQ(At(1).y, c.secondY) << corner;
    }
}

// Two is the smallest count kept as given; zero and negative numbers become 1, so a later division
// by the count has a usable divisor.
TEST_F(VellCalendarLayoutGroupTest, ACountBelowTwoIsStoredAsOne) {
    VellCalendarLayoutGroup& grid = Grid(100, 100, 0);
    for (int count : {0, 1, -5}) {
        grid.SetConstraintColCount(count);
        grid.SetConstraintRowCount(count);
        EXPECT_EQ(grid.ConstraintColCount(), 1) << count;
        EXPECT_EQ(grid.ConstraintRowCount(), 1) << count;
    }
    grid.SetConstraintColCount(2);
    EXPECT_EQ(grid.ConstraintColCount(), 2);
    Layout(grid);  // no children: nothing to place, nothing divided by zero
    // No rows leave only the single closing border: 0 steps plus 1.
    EXPECT_FLOAT_EQ(grid.ContentDimension().y, 1);
}

// Laying out twice at an unchanged size must stay silent, the first time included. Only the new
// width raises the event, once, with the grid itself as sender.
TEST_F(VellCalendarLayoutGroupTest, AChangedSizeLaysTheGroupOutAgainAndRaisesTheEvent) {
    VellCalendarLayoutGroup& grid = Grid(701, 600, 7);
    std::vector<VellCalendarLayoutGroup*> raised;
    grid.OnRectTransformChanged.AddListener(
        [&raised](VellCalendarLayoutGroup& sender) { raised.push_back(&sender); });
    Layout(grid);
    Layout(grid);
    EXPECT_TRUE(raised.empty());
    grid.GetNode().Rect().sizeDelta.x = 351;
    Layout(grid);
    EXPECT_EQ(raised, std::vector<VellCalendarLayoutGroup*>{&grid});
    // The cells were fitted to the new width in that same layout: (351 - 1) / 7 + 1 = 51, so the
    // last starts at 300 and ends at 351.
    EXPECT_FLOAT_EQ(At(6).x + At(6).width, 351);
}

}  // namespace
}  // namespace halden
