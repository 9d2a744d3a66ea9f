// The damage between two frames: changed items' old and new boxes, a
// scroll's moved pixels and the strip that came into view, items drawn at
// another depth, and the whole surface for a first frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/FrameDamage.h"

namespace halden::engine {
namespace {

using Mark = FrameDamage::Mark;

class FrameDamageTest : public ::testing::Test {
  protected:
    // A viewport of rows 100 to 900, its content at `y`, with a card in it,
    // a flat ground under it and a button over it.
    void Frame(int y, std::vector<Mark>& marks, std::vector<FrameDamage::Content>& contents,
               Mark button) {
        const PixelBox viewport{0, 100, 1000, 900};
        marks = {{ground, 1, 0, nullptr, surface, surface},
                 {card,
                  static_cast<std::uint64_t>(100 + y),
                  7,
                  content,
                  PixelBox{10, 300 + y, 990, 400 + y}.Intersect(viewport),
                  {}},
                 button};
        contents = {{content, 0, y, viewport, viewport}};
    }
    FrameDamage::Plan Scroll(int from, int to, Mark button) {
        std::vector<Mark> marks;
        std::vector<FrameDamage::Content> contents;
        Frame(from, marks, contents, button);
        damage.Keep(marks, contents, surface);
        Frame(to, marks, contents, button);
        return damage.Next(marks, contents, surface);
    }

    // Stand-ins for nodes: only their addresses count.
    int nodes[4] = {};
    const Node* ground = reinterpret_cast<const Node*>(&nodes[0]);
    const Node* card = reinterpret_cast<const Node*>(&nodes[1]);
    const Node* content = reinterpret_cast<const Node*>(&nodes[2]);
    const Node* buttonNode = reinterpret_cast<const Node*>(&nodes[3]);
    const PixelBox surface{0, 0, 1000, 1000};
    FrameDamage damage;
};

TEST_F(FrameDamageTest, AScrollMovesTheViewportsPixelsAndDrawsTheStripThatCameIntoView) {
    const Mark button{buttonNode, 3, 0, nullptr, {0, 950, 100, 1000}, {}};
    const FrameDamage::Plan plan = Scroll(0, -30, button);
    ASSERT_FALSE(plan.whole);
    EXPECT_EQ(plan.moved, (PixelBox{0, 100, 1000, 870}));
    EXPECT_EQ(plan.dy, -30);
    EXPECT_EQ(plan.damage.Extents(), (PixelBox{0, 870, 1000, 900}));
}

TEST_F(FrameDamageTest, WhatStandsOverAScrolledViewportIsDrawnAgainWhereItWasMoved) {
    const Mark button{buttonNode, 3, 0, nullptr, {0, 500, 100, 600}, {}};
    const FrameDamage::Plan plan = Scroll(0, -30, button);
    ASSERT_FALSE(plan.whole);
    EXPECT_TRUE(plan.damage.Overlaps({0, 470, 100, 600}));
    EXPECT_EQ(plan.damage.Area(), 1000 * 30 + 100 * 130);
}

TEST_F(FrameDamageTest, ChangesDamageOldAndNewBoxesAndSoDoesAnotherDepth) {
    std::vector<Mark> marks = {{ground, 1, 0, nullptr, surface, surface},
                               {card, 5, 0, nullptr, {10, 10, 20, 20}, {}},
                               {buttonNode, 3, 0, nullptr, {50, 50, 60, 60}, {}}};
    damage.Keep(marks, {}, surface);
    EXPECT_TRUE(damage.Next(marks, {}, surface).damage.Empty());
    marks[1].look = 6;
    marks[1].box = {30, 10, 40, 20};
    const FrameDamage::Plan moved = damage.Next(marks, {}, surface);
    EXPECT_FALSE(moved.whole);
    EXPECT_EQ(moved.damage.Area(), 200);
    EXPECT_TRUE(moved.moved.Empty());
    std::swap(marks[1], marks[2]);  // the button now under the card
    const FrameDamage::Plan swapped = damage.Next(marks, {}, surface);
    EXPECT_FALSE(swapped.whole);
    EXPECT_EQ(swapped.damage.Area(), 200 + 100);
    damage.Forget();
    EXPECT_TRUE(damage.Next(marks, {}, surface).whole);
}

}  // namespace
}  // namespace halden::engine
