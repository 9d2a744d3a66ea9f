// A scroll view over a list laid out by a vertical group: row heights from
// wrapped text, drags with inertia, the ends, the normalised position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ContentSizeFitter.h"
#include "engine/Image.h"
#include "engine/InputRouter.h"
#include "engine/LayoutRebuilder.h"
#include "engine/Mask.h"
#include "engine/RectResolver.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/UiFixture.h"
#include "engine/VerticalLayoutGroup.h"

namespace halden::engine {
namespace {

// Lays out a hundred text rows in a clipped view, then moves them by drags, the wheel and the
// normalised position. Text is measured at the row width, the vertical group stacks the rows, and
// the fitter makes the content as tall as their sum. Input is queued and takes effect when a frame
// runs, so the number of frames in a gesture sets its speed. Screen y grows downwards while the
// content's anchored y grows as it moves up: at 400, the first row lies 400 above the top of the
// view.
constexpr int kRows = 100;
constexpr float kSpacing = 8;
constexpr float kViewTop = 200;
constexpr float kViewHeight = 1200;

class ScrollRectTest : public ::testing::Test {
  protected:
    ScrollRectTest() {
        router.Install();
        Node& canvas = testing::AddCanvas(scene, "Canvas").GetNode();
        Node& view = testing::BoxAt(canvas, "View", 0, kViewTop, 1080, kViewHeight);
        view.AddComponent<Image>();
        view.AddComponent<Mask>();
        scroll = &view.AddComponent<ScrollRect>();
        scroll->horizontal = false;
        // Anchored and pivoted at the top edge and stretched to the view's width. As the fitter
        // sets the height, the content grows downwards, and its anchored y is the distance
        // scrolled from the top.
        content = &testing::Box(view, "Content", {{0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 0}});
        scroll->content = content;
        auto& layout = content->AddComponent<VerticalLayoutGroup>();
        layout.spacing = kSpacing;
        // 20 on the left and right leave 1080 - 40 = 1040 for a row, the width at which the tests
        // measure the text.
        layout.padding = {20, 20, 0, 0};
        layout.childForceExpandHeight = false;
        content->AddComponent<ContentSizeFitter>().verticalFit =
            ContentSizeFitter::FitMode::PreferredSize;
        for (int i = 0; i < kRows; ++i) {
            Node& row = content->CreateChild("Row" + std::to_string(i));
            auto& text = row.AddComponent<Text>();
            std::string words = "Row " + std::to_string(i);
            // Four lengths in turn, with 0, 12, 24 or 36 extra words, so that single-line rows
            // alternate with wrapped ones.
            for (int w = 0; w < (i % 4) * 12; ++w) {
                words += " occurrence";
            }
            text.SetText(words);
            texts.push_back(&text);
        }
        // Lays everything out now, so that a test can read the rectangles before it has run a
        // frame.
        LayoutRebuilder::ForceRebuildLayoutImmediate(scene.Root());
    }

    ScreenRect RectOf(const Node& node) const { return RectResolver::ScreenRectOf(node); }
    void Pointer(PointerPhase phase, Vector2 at) {
        scene.GetInput().QueuePointer({0, phase, at});
        scene.RunFrames(1);
    }
    // A drag of `distance` units upwards over `frames` frames.
    void Drag(float distance, int frames) {
        Pointer(PointerPhase::Down, {540, 1000});
        for (int f = 1; f <= frames; ++f) {
            // Spreads the way evenly: 400 over 4 frames gives y = 900, 800, 700, 600. A negative
            // distance pulls downwards. The finger stays down until Release.
            Pointer(PointerPhase::Move, {540, 1000 - distance * f / frames});
        }
    }
    // Lifts the finger where the drag left it, so it needs the same distance; another one would
    // add a jump.
    void Release(float distance) { Pointer(PointerPhase::Up, {540, 1000 - distance}); }
    void Fling(float distance, int frames) {
        Drag(distance, frames);
        Release(distance);
    }

    testing::ReferenceScreen screen;
    Scene scene;
    // Declared after the scene it is built from, and therefore destroyed before it.
    InputRouter router{scene};
    ScrollRect* scroll = nullptr;
    Node* content = nullptr;
    std::vector<Text*> texts;
};

TEST_F(ScrollRectTest, RowsTakeTheHeightsOfTheirWrappedTextOneAfterAnother) {
    const float line = RectOf(texts[0]->GetNode()).height;
    float expectedTop = kViewTop;
    float total = 0;
    for (int i = 0; i < kRows; ++i) {
        const ScreenRect rect = RectOf(texts[i]->GetNode());
        EXPECT_FLOAT_EQ(rect.width, 1040);
        EXPECT_NEAR(rect.y, expectedTop, 0.01) << i;
        EXPECT_FLOAT_EQ(rect.height, texts[i]->Measure(1040).y) << i;
        if (i % 4 == 0) {
            EXPECT_NEAR(rect.height, line, 0.01) << i;
        } else {
            // The bound is loose because line breaks depend on the font: rows with 12, 24 and 36
            // extra words must exceed 1.5, 3 and 4.5 lines.
            EXPECT_GT(rect.height, line * (i % 4 * 1.5f)) << "row " << i << " wraps";
        }
        expectedTop += rect.height + kSpacing;
        total += rect.height;
    }
    // A hundred rows have 99 gaps, with no spacing after the last one.
    EXPECT_NEAR(RectOf(*content).height, total + kSpacing * (kRows - 1), 0.05);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
}

TEST_F(ScrollRectTest, DragScrollsAndInertiaCarriesOnAfterTheRelease) {
    Drag(400, 4);
    EXPECT_NEAR(content->Rect().anchoredPosition.y, 400, 0.01);  // follows the finger
    // 100 units a frame at 60 frames a second are about 6,000 units a second, so the bound leaves
    // plenty of room.
    EXPECT_GT(scroll->Velocity().y, 1000);
    Release(400);
    const float released = content->Rect().anchoredPosition.y;
    // The content already glides in the frame of the release, though the finger itself has not
    // moved.
    EXPECT_GT(released, 400);
    scene.RunFor(0.5);
    const float glided = content->Rect().anchoredPosition.y;
    EXPECT_GT(glided, released + 100);
    scene.RunFor(10);
    // Exactly zero and not merely small: the glide has to come to a stop, and the extra second
    // below shows that nothing creeps on.
    EXPECT_EQ(scroll->Velocity().y, 0);
    const float rested = content->Rect().anchoredPosition.y;
    scene.RunFor(1);
    EXPECT_FLOAT_EQ(content->Rect().anchoredPosition.y, rested);
    // At rest strictly between the ends, so the motion died down by itself and was not halted by
    // an end.
    EXPECT_LT(scroll->VerticalNormalizedPosition(), 1);
    EXPECT_GT(scroll->VerticalNormalizedPosition(), 0);
    // The rows moved with the content.
    EXPECT_NEAR(RectOf(texts[0]->GetNode()).y, kViewTop - rested, 0.01);
}

TEST_F(ScrollRectTest, NormalisedPositionReachesEitherEnd) {
    std::vector<float> notified;
    scroll->onValueChanged.AddListener([&](Vector2 p) { notified.push_back(p.y); });
    // 0 is the bottom and 1 the top. The content moves within the call: the last row is read
    // before any frame has run.
    scroll->SetVerticalNormalizedPosition(0);
    const ScreenRect last = RectOf(texts.back()->GetNode());
    EXPECT_NEAR(last.y + last.height, kViewTop + kViewHeight, 0.05);
    scene.RunFrames(1);
    ASSERT_FALSE(notified.empty());
    EXPECT_NEAR(notified.back(), 0, 1e-4);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-4);
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(RectOf(texts[0]->GetNode()).y, kViewTop, 0.05);
}

TEST_F(ScrollRectTest, ElasticEndSpringsBackAndClampedEndHolds) {
    Fling(-300, 3);  // pulled down past the top
    // Past the end the content follows the finger by less than the 300 it moved, but still
    // visibly.
    EXPECT_GT(RectOf(texts[0]->GetNode()).y, kViewTop + 50);
    EXPECT_LT(RectOf(texts[0]->GetNode()).y, kViewTop + 300);  // rubber band
    scene.RunFor(1);
    EXPECT_NEAR(RectOf(texts[0]->GetNode()).y, kViewTop, 0.5);

    scroll->movementType = ScrollRect::MovementType::Clamped;
    Fling(-300, 3);
    EXPECT_FLOAT_EQ(RectOf(texts[0]->GetNode()).y, kViewTop);
    scroll->SetVerticalNormalizedPosition(0);
    // The view is already at the bottom, so a fast upward fling, 300 units a frame, must not carry
    // it further, neither at once nor by inertia.
    Fling(600, 2);
    scene.RunFor(2);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-4);
}

TEST_F(ScrollRectTest, TheWheelScrollsTheViewUnderItWithinTheEnds) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scene.GetInput().QueueScroll({540, 1000}, -2);  // towards the bottom
    scene.RunFrames(1);
    EXPECT_FLOAT_EQ(content->Rect().anchoredPosition.y, 120);
    // Two steps made 120, so one is worth 60. Five steps back would be 300, from 120 to -180, and
    // are held at 0.
    scene.GetInput().QueueScroll({540, 1000}, 5);
    scene.RunFrames(1);
    EXPECT_FLOAT_EQ(content->Rect().anchoredPosition.y, 0);  // not past the top
    scene.GetInput().QueueScroll({540, 100}, -2);            // above the view
    scene.RunFrames(1);
    EXPECT_FLOAT_EQ(content->Rect().anchoredPosition.y, 0);
}

// Overridden moves are the only way the content moves.
class LockedScroll : public ScrollRect {
  public:
    // While set, requested moves are swallowed; content that moves all the same has bypassed the
    // override.
    bool locked = true;
    void SetContentAnchoredPosition(Vector2 position) override {
        if (!locked) {
            ScrollRect::SetContentAnchoredPosition(position);
        }
    }
};

TEST(ScrollRectOverrideTest, EveryMoveGoesThroughSetContentAnchoredPosition) {
    testing::ReferenceScreen screen;
    Scene scene;
    InputRouter router{scene};
    router.Install();
    Node& canvas = testing::AddCanvas(scene, "Canvas").GetNode();
    auto& scroll = testing::ScrollView<LockedScroll>(canvas, {2000, 3000});
    Node& content = *scroll.content;
    // The first point presses and the other two drag, 200 units in all, with the lock still on.
    for (float y : {500.0f, 400.0f, 300.0f}) {
        scene.GetInput().QueuePointer(
            {0, y == 500 ? PointerPhase::Down : PointerPhase::Move, {500, y}});
        scene.RunFrames(1);
    }
    // Asks for the far corner in both directions, which must leave the locked content at its
    // origin as well.
    scroll.SetNormalizedPosition({1, 0});
    EXPECT_EQ(content.Rect().anchoredPosition, (Vector2{0, 0}));
    scroll.locked = false;
    scene.GetInput().QueuePointer({0, PointerPhase::Move, {400, 200}});
    scene.RunFrames(1);
    // Measured from the press at (500, 500): 400 - 500 = -100 across and 500 - 200 = 300 up.
    // Counting from the last locked point, y = 300, would give only 100 up.
    EXPECT_EQ(content.Rect().anchoredPosition, (Vector2{-100, 300}));
}

}  // namespace
}  // namespace halden::engine
