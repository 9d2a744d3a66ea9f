// Pointers routed through canvases, groups, masks, buttons, scroll views and
// input fields, frame by frame on the virtual clock.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/InputRouter.h"
#include "engine/Mask.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/UiFixture.h"

namespace halden::engine {
namespace {

// Sends pointer, text and key events through a scene and checks which component answers. Events
// are queued on the scene's input, a frame is run, and the router picks the target from canvas
// order, drawing order, groups and masks. Buttons count their clicks through listeners, scroll
// views show their movement in the content's position, and input fields show theirs in focus, text
// and caret. Each test builds its own canvases, with boxes given as left, top, width and height.
class InputRouterTest : public ::testing::Test {
  protected:
    InputRouterTest() { router.Install(); }

    testing::ReferenceScreen screen;
    Scene scene;
    // Holds on to the scene, so it is declared after it and is destroyed first.
    InputRouter router{scene};

    // A button with an image over (x, y, w, h), counting its clicks.
    struct CountedButton {
        Button* button;
        int clicks = 0;
    };
    // The image gives the button something for a touch to hit. The returned reference stays usable
    // while further buttons are added.
    CountedButton& AddButton(Node& parent, const std::string& name, float x, float y, float w = 200,
                             float h = 100) {
        Node& node = testing::BoxAt(parent, name, x, y, w, h);
        node.AddComponent<Image>();
        auto& counted = buttons_.emplace_back(CountedButton{&node.AddComponent<Button>()});
        counted.button->onClick.AddListener([&counted] { ++counted.clicks; });
        return counted;
    }
    // One event per frame, so a press, a move and a release are seen in separate frames.
    void Pointer(PointerPhase phase, Vector2 at, int id = 0) {
        scene.GetInput().QueuePointer({id, phase, at});
        scene.RunFrames(1);
    }
    void Tap(Vector2 at) {
        Pointer(PointerPhase::Down, at);
        Pointer(PointerPhase::Up, at);
    }

  private:
    // A deque keeps its elements in place when it grows at the end; a vector could move them and
    // leave the click listeners and the returned references dangling.
    std::deque<CountedButton> buttons_;
};

TEST_F(InputRouterTest, TapClicksTheButtonUnderIt) {
    Node& canvas = testing::AddCanvas(scene, "Canvas").GetNode();
    auto& ok = AddButton(canvas, "Ok", 100, 100);
    auto& other = AddButton(canvas, "Other", 100, 300);
    // Ok covers x 100 to 300 and y 100 to 200, so this point is inside it, while (50, 50) below is
    // on neither button.
    Tap({150, 150});
    EXPECT_EQ(ok.clicks, 1);
    EXPECT_EQ(other.clicks, 0);
    Tap({50, 50});
    EXPECT_EQ(ok.clicks, 1);
}

TEST_F(InputRouterTest, TapUnderANonInteractableGroupDoesNothing) {
    Node& canvas = testing::AddCanvas(scene, "Canvas").GetNode();
    Node& panel = testing::BoxAt(canvas, "Panel", 0, 0, 1080, 1920);
    auto& group = panel.AddComponent<CanvasGroup>();
    // The extra level puts the group two nodes above the button, so its flag has to be found
    // further up than the direct parent.
    Node& inner = testing::BoxAt(panel, "Inner", 0, 0, 1080, 1920);
    auto& button = AddButton(inner, "Button", 100, 100);
    group.SetInteractable(false);
    Tap({150, 150});
    EXPECT_EQ(button.clicks, 0);
    group.SetInteractable(true);
    Tap({150, 150});
    EXPECT_EQ(button.clicks, 1);
}

TEST_F(InputRouterTest, TapOverAnOverlayCanvasReachesTheOverlay) {
    // Created before the other canvas but with the higher order, so the result shows that sorting
    // order counts before creation.
    Node& overlay = testing::AddCanvas(scene, "Overlay", 5).GetNode();
    Node& screenCanvas = testing::AddCanvas(scene, "Screen", 1).GetNode();
    auto& onOverlay = AddButton(overlay, "Close", 100, 100);
    auto& underneath = AddButton(screenCanvas, "Behind", 100, 100);
    Tap({150, 150});
    EXPECT_EQ(onOverlay.clicks, 1);
    EXPECT_EQ(underneath.clicks, 0);

    // A group that lets touches through hands them to the canvas below.
    overlay.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    Tap({150, 150});
    EXPECT_EQ(onOverlay.clicks, 1);
    EXPECT_EQ(underneath.clicks, 1);
}

TEST_F(InputRouterTest, EqualSortingOrdersGoToTheCanvasCreatedLast) {
    Node& first = testing::AddCanvas(scene, "First", 3).GetNode();
    Node& second = testing::AddCanvas(scene, "Second", 3).GetNode();
    auto& a = AddButton(first, "A", 0, 0);
    auto& b = AddButton(second, "B", 0, 0);
    Tap({10, 10});
    EXPECT_EQ(b.clicks, 1);
    EXPECT_EQ(a.clicks, 0);
    // Raising the first canvas from 3 to 4 breaks the tie and the same tap now goes to it.
    first.GetComponent<Canvas>()->SetSortingOrder(4);
    Tap({10, 10});
    EXPECT_EQ(a.clicks, 1);
}

TEST_F(InputRouterTest, LastDrawnTargetWinsAndLabelsPassToTheirButton) {
    Node& canvas = testing::AddCanvas(scene, "Canvas").GetNode();
    auto& under = AddButton(canvas, "Under", 100, 100);
    auto& over = AddButton(canvas, "Over", 150, 100);
    // The label covers the whole button and is drawn over it, so the touch lands on the text first
    // and has to pass up to the button.
    Node& label = testing::BoxAt(over.button->GetNode(), "Label", 0, 0, 200, 100);
    label.AddComponent<Text>().SetText("OK");
    Tap({200, 150});  // on both, and on the label of the later one
    EXPECT_EQ(over.clicks, 1);
    EXPECT_EQ(under.clicks, 0);

    // A graphic that is no raycast target lets the touch through.
    label.GetComponent<Text>()->SetRaycastTarget(false);
    // Both graphics must be switched off: with either still a target, the touch would be caught
    // there and go to Over, not Under.
    over.button->GetNode().GetComponent<Image>()->SetRaycastTarget(false);
    Tap({200, 150});
    EXPECT_EQ(under.clicks, 1);
}

TEST_F(InputRouterTest, PressThatMovesOffTheButtonBeforeReleaseDoesNotClick) {
    Node& canvas = testing::AddCanvas(scene, "Canvas").GetNode();
    auto& button = AddButton(canvas, "Button", 100, 100);
    Pointer(PointerPhase::Down, {150, 150});
    // The button ends at (300, 200), so the pointer has left it well before the release.
    Pointer(PointerPhase::Move, {600, 600});
    Pointer(PointerPhase::Up, {600, 600});
    EXPECT_EQ(button.clicks, 0);

    // Released elsewhere on another button: neither clicks.
    auto& other = AddButton(canvas, "Other", 500, 500);
    Pointer(PointerPhase::Down, {150, 150});
    // No move event comes in between: the release position alone decides that the press ended
    // elsewhere.
    Pointer(PointerPhase::Up, {550, 550});
    EXPECT_EQ(button.clicks, 0);
    EXPECT_EQ(other.clicks, 0);
}

TEST_F(InputRouterTest, ButtonMadeNonInteractableWhilePressedDoesNotClick) {
    Node& canvas = testing::AddCanvas(scene, "Canvas").GetNode();
    auto& button = AddButton(canvas, "Button", 100, 100);
    Pointer(PointerPhase::Down, {150, 150});
    // The press began while the button could be used, so the flag has to be checked again at the
    // release.
    button.button->SetInteractable(false);
    Pointer(PointerPhase::Up, {150, 150});
    EXPECT_EQ(button.clicks, 0);
}

TEST_F(InputRouterTest, MaskHidesTouchesOutsideIt) {
    Node& canvas = testing::AddCanvas(scene, "Canvas").GetNode();
    Node& clip = testing::BoxAt(canvas, "Clip", 0, 0, 300, 300);
    clip.AddComponent<Mask>();
    // The button spans 200 to 600 both ways and the mask ends at 300. The point (400, 400) is
    // therefore on the button but clipped away, and (250, 250) is on the part that shows.
    auto& partly = AddButton(clip, "Partly", 200, 200, 400, 400);
    Tap({400, 400});
    EXPECT_EQ(partly.clicks, 0);
    Tap({250, 250});
    EXPECT_EQ(partly.clicks, 1);
}

TEST_F(InputRouterTest, DragMovesTheScrollViewAndCancelsTheClick) {
    Node& canvas = testing::AddCanvas(scene, "Canvas").GetNode();
    auto& scroll = testing::ScrollView(canvas, {1080, 3000});
    Node& content = *scroll.content;
    scroll.horizontal = false;
    // Without inertia the content stops where the finger leaves it, so its position can be checked
    // exactly.
    scroll.inertia = false;
    auto& row = AddButton(content, "Row", 0, 400, 1080, 200);
    Pointer(PointerPhase::Down, {540, 500});
    Pointer(PointerPhase::Move, {540, 300});
    Pointer(PointerPhase::Up, {540, 200});
    EXPECT_EQ(row.clicks, 0);
    // From 500 to 200 is 300, so the way covered by the release event counts as well as the 200 of
    // the move.
    EXPECT_FLOAT_EQ(content.Rect().anchoredPosition.y, 300);
    // A move within the threshold is still a tap.
    Pointer(PointerPhase::Down, {540, 150});
    Pointer(PointerPhase::Move, {545, 150});
    Pointer(PointerPhase::Up, {545, 150});
    EXPECT_EQ(row.clicks, 1);
}

TEST_F(InputRouterTest, OneFingerDrivesAScrollViewAndTheOtherTakesOverWhenItLifts) {
    Node& canvas = testing::AddCanvas(scene, "Canvas").GetNode();
    auto& scroll = testing::ScrollView(canvas, {1080, 3000});
    Node& content = *scroll.content;
    scroll.horizontal = false;
    scroll.inertia = false;
    Input& input = scene.GetInput();
    input.QueuePointer({1, PointerPhase::Down, {300, 800}});
    input.QueuePointer({2, PointerPhase::Down, {700, 800}});
    scene.RunFrames(1);
    input.QueuePointer({1, PointerPhase::Move, {300, 700}});
    // The second finger goes 200 in the same frame, but the view follows the first finger's 100
    // and does not add them up.
    input.QueuePointer({2, PointerPhase::Move, {700, 600}});
    scene.RunFrames(1);
    EXPECT_FLOAT_EQ(content.Rect().anchoredPosition.y, 100);  // the first finger's way
    input.QueuePointer({1, PointerPhase::Up, {300, 700}});
    scene.RunFrames(1);
    // The second finger counts from 600, where it was when the first lifted, not from its press at
    // 800: 600 to 450 is 150, and 100 plus 150 makes 250.
    input.QueuePointer({2, PointerPhase::Move, {700, 450}});
    scene.RunFrames(1);
    EXPECT_FLOAT_EQ(content.Rect().anchoredPosition.y,
                    250);  // then the second's, from where it was
    input.QueuePointer({2, PointerPhase::Up, {700, 450}});
    scene.RunFrames(1);
    EXPECT_FALSE(scroll.IsDragging());
}

TEST_F(InputRouterTest, TappedInputFieldTakesTheTypingAndATapElsewhereEndsIt) {
    Node& canvas = testing::AddCanvas(scene, "Canvas").GetNode();
    Node& node = testing::BoxAt(canvas, "Name", 100, 100, 600, 100);
    node.AddComponent<Image>();
    auto& field = node.AddComponent<InputField>();
    std::vector<std::string> changes;
    field.onValueChanged.AddListener([&](const std::string& text) { changes.push_back(text); });
    // No field has the focus yet, so this text is dropped and not kept for the field tapped later.
    scene.GetInput().QueueText("lost");
    scene.RunFrames(1);
    EXPECT_TRUE(changes.empty());

    Tap({200, 150});
    EXPECT_TRUE(field.IsFocused());
    scene.GetInput().QueueText("Aná");
    scene.RunFrames(1);
    scene.GetInput().QueueKeyDown(Key::Backspace);
    scene.RunFrames(1);
    // One entry for each of the three characters typed, then one for the backspace, which takes
    // the two-byte á as a whole.
    EXPECT_EQ(changes, (std::vector<std::string>{"A", "An", "Aná", "An"}));
    EXPECT_EQ(field.GetText(), "An");

    // This point is outside the field's box, and a tap there is enough to end the edit.
    Tap({900, 1500});
    EXPECT_FALSE(field.IsFocused());
}

TEST_F(InputRouterTest, ATapPutsTheCaretAtTheNearestCharacter) {
    Node& canvas = testing::AddCanvas(scene, "Canvas").GetNode();
    Node& node = testing::BoxAt(canvas, "Name", 100, 100, 800, 100);
    node.AddComponent<Image>();
    auto& field = node.AddComponent<InputField>();
    Node& label = testing::BoxAt(node, "Text", 0, 0, 800, 100);
    field.textComponent = &label.AddComponent<Text>();
    field.SetText("aaaaaa");
    // Six equal letters make every caret position a multiple of a sixth of this width, measured
    // without a wrapping limit.
    const float width = field.textComponent->Measure(-1).x;
    // The text begins at x 100, so half its width is the gap after the third letter; the 2 added
    // is too little to reach the next gap.
    Tap({100 + width / 2 + 2, 150});
    EXPECT_TRUE(field.IsFocused());
    EXPECT_EQ(field.CaretPosition(), 3);
    Tap({101, 150});
    EXPECT_EQ(field.CaretPosition(), 0);
    Tap({850, 150});  // past the end of the text
    EXPECT_EQ(field.CaretPosition(), 6);
    scene.GetInput().QueueKeyDown(Key::Home);
    scene.RunFrames(1);
    scene.GetInput().QueueText("b");
    scene.RunFrames(1);
    // Home put the caret back to 0 from the 6 the last tap had set, so the letter goes in front.
    EXPECT_EQ(field.GetText(), "baaaaaa");
}

TEST_F(InputRouterTest, FingersAreTrackedApartAndEscapeIsDownForOneFrame) {
    Node& canvas = testing::AddCanvas(scene, "Canvas").GetNode();
    auto& button = AddButton(canvas, "Button", 100, 100);
    Input& input = scene.GetInput();
    input.QueuePointer({1, PointerPhase::Down, {150, 150}});
    // This finger is on no button, so the click below can only come from the first one.
    input.QueuePointer({2, PointerPhase::Down, {800, 800}});
    scene.RunFrames(1);
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
    input.QueuePointer({2, PointerPhase::Move, {820, 800}});
    input.QueuePointer({1, PointerPhase::Up, {150, 150}});
    input.QueueKeyDown(Key::Escape);
    scene.RunFrames(1);
    EXPECT_EQ(button.clicks, 1);
    // GetTouch takes an index, not a pointer id. The lifted first finger keeps its place during
    // the frame in which it ends, so index 1 is still the second finger.
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(input.GetTouch(1).deltaPosition.x, 20);
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
    scene.RunFrames(1);
    // No release of Escape was queued: the flag falls by itself after one frame.
    EXPECT_FALSE(input.GetKeyDown(Key::Escape));
    // The lifted finger is gone from the list only now, one frame after its end.
    EXPECT_EQ(input.TouchCount(), 1);
}

}  // namespace
}  // namespace halden::engine
