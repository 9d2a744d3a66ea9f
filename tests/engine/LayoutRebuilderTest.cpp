// Layout groups, content size fitters and layout elements as a rebuild
// leaves them: positions and sizes on the screen.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ContentSizeFitter.h"
#include "engine/GridLayoutGroup.h"
#include "engine/HorizontalLayoutGroup.h"
#include "engine/LayoutElement.h"
#include "engine/LayoutRebuilder.h"
#include "engine/RectResolver.h"
#include "engine/Text.h"
#include "engine/UiFixture.h"
#include "engine/VerticalLayoutGroup.h"

namespace halden::engine {
namespace {

// Builds small layout trees under one fixed group, forces a rebuild from the scene's root, and
// compares the resulting screen rectangles with sums worked out by hand. A test adds a layout
// component to the group, gives it children, calls Rebuild and then reads RectOf. No frame is run
// in between, so a changed setting shows in the rectangles through the next Rebuild. Coordinates
// run right and down from the top left of the reference screen.
class LayoutRebuilderTest : public ::testing::Test {
  protected:
    // Members are built in this order and destroyed in reverse: the canvas needs the scene, and
    // the group needs the canvas. Both nodes are references into the scene, not copies.
    testing::ReferenceScreen screen;
    Scene scene;
    Node& canvas = testing::AddCanvas(scene, "Canvas").GetNode();
    // The group spans x 100 to 600 and y 100 to 700; the expected numbers in the tests are counted
    // from these edges.
    Node& group = testing::BoxAt(canvas, "Group", 100, 100, 500, 600);

    // A preferred size of -1 states no wish on that axis, so another source, such as a layout
    // group on the same node, can decide it.
    Node& Row(const std::string& name, float preferredWidth, float preferredHeight) {
        Node& row = group.CreateChild(name);
        auto& element = row.AddComponent<LayoutElement>();
        element.preferredWidth = preferredWidth;
        element.preferredHeight = preferredHeight;
        return row;
    }
    ScreenRect RectOf(const Node& node) const { return RectResolver::ScreenRectOf(node); }
    void Rebuild() { LayoutRebuilder::ForceRebuildLayoutImmediate(scene.Root()); }
};

TEST_F(LayoutRebuilderTest, VerticalGroupStacksWithPaddingAndSpacing) {
    auto& layout = group.AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom: x is 100 + 10, the width is 500 - 10 - 20 = 470, and
    // the first row starts at y 100 + 30.
    layout.padding = {10, 20, 30, 40};
    layout.spacing = 5;
    // Off, so that the rows keep their preferred heights: the column needs 310 of the 600 units,
    // and the other 290 must stay empty.
    layout.childForceExpandHeight = false;
    Node& a = Row("A", -1, 100);
    Node& b = Row("B", -1, 50);
    Node& c = Row("C", -1, 80);
    Rebuild();
    EXPECT_EQ(RectOf(a), (ScreenRect{110, 130, 470, 100}));
    EXPECT_EQ(RectOf(b), (ScreenRect{110, 235, 470, 50}));
    EXPECT_EQ(RectOf(c), (ScreenRect{110, 290, 470, 80}));
    EXPECT_FLOAT_EQ(layout.TotalPreferredSize(1), 30 + 100 + 5 + 50 + 5 + 80 + 40);
}

TEST_F(LayoutRebuilderTest, ChildAlignmentPlacesChildrenItDoesNotSize) {
    auto& layout = group.AddComponent<VerticalLayoutGroup>();
    layout.childAlignment = TextAnchor::LowerRight;
    layout.childControlWidth = layout.childControlHeight = false;
    layout.childForceExpandWidth = layout.childForceExpandHeight = false;
    layout.spacing = 10;
    Node& a = testing::BoxAt(group, "A", 0, 0, 100, 50);
    Node& b = testing::BoxAt(group, "B", 0, 0, 200, 50);
    Rebuild();
    // The column is 50 + 10 + 50 = 110 high, so it starts at 700 - 110 = 590. Each child meets the
    // right edge by its own width: 600 - 100 = 500 and 600 - 200 = 400.
    EXPECT_EQ(RectOf(a), (ScreenRect{500, 590, 100, 50}));
    EXPECT_EQ(RectOf(b), (ScreenRect{400, 650, 200, 50}));
}

TEST_F(LayoutRebuilderTest, HorizontalGroupSharesSpareRoomByFlexibility) {
    auto& layout = group.AddComponent<HorizontalLayoutGroup>();
    layout.childForceExpandWidth = false;
    // A preferred width of 0 leaves all 500 units spare, so the shares are 500 * 1/4 = 125 and 500
    // * 3/4 = 375.
    Node& narrow = Row("Narrow", 0, -1);
    narrow.GetComponent<LayoutElement>()->flexibleWidth = 1;
    Node& wide = Row("Wide", 0, -1);
    wide.GetComponent<LayoutElement>()->flexibleWidth = 3;
    Rebuild();
    EXPECT_EQ(RectOf(narrow), (ScreenRect{100, 100, 125, 600}));
    EXPECT_EQ(RectOf(wide), (ScreenRect{225, 100, 375, 600}));
}

TEST_F(LayoutRebuilderTest, ShortRoomShrinksChildrenTowardsTheirMinimum) {
    auto& layout = group.AddComponent<HorizontalLayoutGroup>();
    layout.childForceExpandWidth = false;
    for (const char* name : {"A", "B"}) {
        Node& row = Row(name, 400, -1);
        // Each child gets its minimum plus a common fraction of the way to its preferred width:
        // (500 - 200) / (800 - 200) = 0.5, so 100 + 0.5 * 300 = 250.
        row.GetComponent<LayoutElement>()->minWidth = 100;
    }
    Rebuild();
    // 500 units for a preferred 800 and a minimum 200: half way.
    EXPECT_FLOAT_EQ(RectOf(group.Child(0)).width, 250);
    EXPECT_FLOAT_EQ(RectOf(group.Child(1)).x, 350);
}

TEST_F(LayoutRebuilderTest, IgnoredAndInactiveChildrenTakeNoRoom) {
    auto& layout = group.AddComponent<VerticalLayoutGroup>();
    layout.childForceExpandHeight = false;
    Node& hidden = Row("Hidden", -1, 100);
    hidden.SetActive(false);
    Node& floating = testing::BoxAt(group, "Floating", 7, 9, 30, 30);
    floating.AddComponent<LayoutElement>().ignoreLayout = true;
    Node& shown = Row("Shown", -1, 100);
    Rebuild();
    // Hidden comes first in the group and would push this row down to y 200 if it still counted.
    EXPECT_FLOAT_EQ(RectOf(shown).y, 100);
    EXPECT_EQ(RectOf(floating), (ScreenRect{107, 109, 30, 30}));
}

TEST_F(LayoutRebuilderTest, ContentSizeFitterTakesThePreferredSizeOfNestedGroups) {
    auto& layout = group.AddComponent<VerticalLayoutGroup>();
    layout.padding = {0, 0, 10, 10};
    layout.spacing = 4;
    layout.childForceExpandHeight = false;
    group.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    // Inner states no size, so its height of 90 comes from its three leaves. That sum has to be
    // known before the group can be fitted, here to 164 units in place of its first 600.
    Node& inner = Row("Inner", -1, -1);
    auto& innerLayout = inner.AddComponent<VerticalLayoutGroup>();
    innerLayout.childForceExpandHeight = false;
    for (int i = 0; i < 3; ++i) {
        Node& leaf = inner.CreateChild("Leaf");
        leaf.AddComponent<LayoutElement>().preferredHeight = 30;
    }
    Row("Last", -1, 50);
    Rebuild();
    EXPECT_FLOAT_EQ(RectOf(inner).height, 90);
    EXPECT_FLOAT_EQ(RectOf(group).height, 10 + 90 + 4 + 50 + 10);
    EXPECT_FLOAT_EQ(RectOf(group).y, 100);  // grows down from its top pivot
}

TEST_F(LayoutRebuilderTest, GridFillsRowsFromTheStartCorner) {
    auto& grid = group.AddComponent<GridLayoutGroup>();
    grid.cellSize = {100, 50};
    grid.spacing = {10, 20};
    grid.padding = {5, 0, 5, 0};
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 2;
    std::vector<Node*> cells;
    for (int i = 0; i < 5; ++i) {
        cells.push_back(&group.CreateChild("Cell"));
    }
    Rebuild();
    EXPECT_EQ(RectOf(*cells[0]), (ScreenRect{105, 105, 100, 50}));
    EXPECT_EQ(RectOf(*cells[1]), (ScreenRect{215, 105, 100, 50}));
    // With two columns, index 4 is row 2, column 0: y is 105 + 2 * (50 + 20) = 245.
    EXPECT_EQ(RectOf(*cells[4]), (ScreenRect{105, 245, 100, 50}));

    // Only the filling order is mirrored: the columns stay at x 105 and 215 and swap their cells,
    // without moving to the group's right edge.
    grid.startCorner = GridLayoutGroup::Corner::UpperRight;
    Rebuild();
    EXPECT_FLOAT_EQ(RectOf(*cells[0]).x, 215);
    EXPECT_FLOAT_EQ(RectOf(*cells[1]).x, 105);
}

TEST_F(LayoutRebuilderTest, FlexibleGridFitsAsManyColumnsAsTheWidthHolds) {
    auto& grid = group.AddComponent<GridLayoutGroup>();
    grid.cellSize = {150, 100};
    for (int i = 0; i < 7; ++i) {
        group.CreateChild("Cell");
    }
    Rebuild();
    EXPECT_FLOAT_EQ(RectOf(group.Child(2)).x, 400);  // three columns of 150 in 500
    EXPECT_FLOAT_EQ(RectOf(group.Child(3)).y, 200);
    // Axis 1 is the vertical one. The seventh cell stands alone in its row, which still counts for
    // a full 100.
    EXPECT_FLOAT_EQ(grid.TotalMinSize(1), 300);  // three rows
}

TEST_F(LayoutRebuilderTest, TextRowsTakeTheHeightOfTheirWrappedLines) {
    auto& layout = group.AddComponent<VerticalLayoutGroup>();
    layout.childForceExpandHeight = false;
    Node& one = group.CreateChild("One");
    one.AddComponent<Text>().SetText("Line");
    Node& three = group.CreateChild("Three");
    three.AddComponent<Text>().SetText("Line\nLine\nLine");
    Node& wrapped = group.CreateChild("Wrapped");
    auto& longText = wrapped.AddComponent<Text>();
    longText.SetText(std::string(40, 'w') + " " + std::string(40, 'w'));
    Rebuild();
    // The line height depends on the font, so it is taken from the one-line row and the others are
    // compared with it.
    const float line = RectOf(one).height;
    EXPECT_GT(line, 36);  // a 36-unit font's line has some leading
    EXPECT_LT(line, 36 * 1.5f);
    EXPECT_NEAR(RectOf(three).height, 3 * line, 1);
    // A lower bound only: the space allows one break, and how many more lines are needed depends
    // on the font.
    EXPECT_GE(RectOf(wrapped).height, 2 * line - 1);
    EXPECT_LE(longText.Measure(RectOf(wrapped).width).x, 500);
    EXPECT_FLOAT_EQ(RectOf(wrapped).y, RectOf(three).y + RectOf(three).height);
}

}  // namespace
}  // namespace halden::engine
