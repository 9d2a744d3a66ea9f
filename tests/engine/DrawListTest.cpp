// The drawing order of a scene: canvases by sorting order then creation,
// nested canvases inline unless they override the sorting, and what the
// nodes above a canvas leave to it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/CanvasGroup.h"
#include "engine/DrawList.h"
#include "engine/Image.h"
#include "engine/Mask.h"
#include "engine/Text.h"
#include "engine/UiFixture.h"

namespace halden::engine {
namespace {

// Builds draw lists from small scenes and checks their order, the state each item inherits, and
// the fingerprints that tell whether an item looks different. The order tests reduce a list to its
// node names, so one comparison covers both the sequence and what was left out. The fingerprint
// tests build a new list for every reading, so a changed component is seen without running a
// frame.
std::vector<std::string> Names(const std::vector<DrawItem>& items) {
    std::vector<std::string> names;
    for (const DrawItem& item : items) {
        names.push_back(item.node->Name());
    }
    return names;
}

// The screen is declared ahead of the scene, so it is set up before any canvas exists and goes
// away after the last one.
class DrawListTest : public ::testing::Test {
  protected:
    testing::ReferenceScreen screen;
    Scene scene;
};

// Low comes first with order 1 although it was created second; Top and AlsoTop share order 2 and
// keep their creation order. Within a canvas a parent precedes its children, and a child's subtree
// precedes the next sibling: A, A1, B. The inactive C is left out, and so are NoCanvas and Orphan,
// which have no canvas above them.
TEST_F(DrawListTest, CanvasesInSortingOrderThenCreationAndTreesInOrder) {
    Node& top = testing::AddCanvas(scene, "Top", 2).GetNode();
    Node& low = testing::AddCanvas(scene, "Low", 1).GetNode();
    Node& alsoTop = testing::AddCanvas(scene, "AlsoTop", 2).GetNode();
    Node& a = top.CreateChild("A");
    a.CreateChild("A1");
    top.CreateChild("B");
    low.CreateChild("L");
    alsoTop.CreateChild("C").SetActive(false);
    scene.Root().CreateChild("NoCanvas").CreateChild("Orphan");
    EXPECT_EQ(Names(DrawList::Build(scene.Root())),
              (std::vector<std::string>{"Low", "L", "Top", "A", "A1", "B", "AlsoTop"}));
}

TEST_F(DrawListTest, NestedCanvasesDrawInlineUnlessTheyOverrideTheSorting) {
    Node& screenCanvas = testing::AddCanvas(scene, "Screen", 1).GetNode();
    testing::AddCanvas(scene, "PopUps", 3);
    Node& header = testing::BoxAt(screenCanvas, "Header", 0, 0, 1080, 200);
    // Without the override the 9 has no effect: Header stays between Screen and Body instead of
    // following PopUps, which has order 3.
    header.AddComponent<Canvas>().SetSortingOrder(9);  // nested: drawn with its parent
    Node& dropDown = testing::BoxAt(screenCanvas, "DropDown", 0, 200, 500, 500);
    Canvas& own = dropDown.AddComponent<Canvas>();
    // With the override the 5 counts among all canvases, so DropDown leaves its parent's sequence
    // and comes after PopUps, taking Item with it.
    own.SetOverrideSorting(true);
    own.SetSortingOrder(5);
    dropDown.CreateChild("Item");
    screenCanvas.CreateChild("Body");
    EXPECT_EQ(Names(DrawList::Build(scene.Root())),
              (std::vector<std::string>{"Screen", "Header", "Body", "PopUps", "DropDown", "Item"}));
}

TEST_F(DrawListTest, AnOverridingCanvasKeepsTheGroupsAndMasksAboveIt) {
    Node& root = testing::AddCanvas(scene, "Root").GetNode();
    Node& panel = testing::BoxAt(root, "Panel", 100, 100, 300, 300);
    panel.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    panel.AddComponent<Mask>();
    Node& inner = testing::BoxAt(panel, "Inner", 0, 0, 600, 600);
    Canvas& canvas = inner.AddComponent<Canvas>();
    canvas.SetOverrideSorting(true);
    // Order 4 makes the canvas the last item, which is why the checks below can take the back of
    // the list.
    canvas.SetSortingOrder(4);
    const auto items = DrawList::Build(scene.Root());
    const DrawItem& last = items.back();
    // Asserted, not expected: the values that follow mean nothing if another node came last.
    ASSERT_EQ(last.node, &inner);
    EXPECT_FLOAT_EQ(last.group.alpha, 0.5f);
    ASSERT_TRUE(last.clip.has_value());
    // The clip is the panel's box, from the mask above the canvas, while the item's own bounds
    // below stay at the full 600 by 600. Clipping is carried beside the rectangle and does not
    // shrink it.
    EXPECT_EQ(*last.clip, (ScreenRect{100, 100, 300, 300}));
    EXPECT_EQ(last.rect.ScreenBounds(), (ScreenRect{100, 100, 600, 600}));
}

TEST_F(DrawListTest, FingerprintFollowsWhatTheItemsShow) {
    Node& root = testing::AddCanvas(scene, "Root").GetNode();
    auto& image = testing::BoxAt(root, "Image", 0, 0, 100, 100).AddComponent<Image>();
    auto& text = testing::BoxAt(root, "Text", 0, 100, 100, 100).AddComponent<Text>();
    // Returns one fingerprint per item in drawing order; withPlace set to false leaves the
    // position out of the hash.
    const auto print = [&](bool withPlace = true) {
        std::vector<std::uint64_t> prints;
        for (const DrawItem& item : DrawList::Build(scene.Root())) {
            prints.push_back(DrawList::Fingerprint(item, withPlace));
        }
        return prints;
    };
    const auto first = print();
    // Two builds of an unchanged scene must agree, so nothing that differs between builds may
    // enter the hash.
    EXPECT_EQ(print(), first);
    text.SetText("x");
    const auto withText = print();
    EXPECT_NE(withText, first);
    image.SetColor(Color::Black());
    EXPECT_NE(print(), withText);
    image.SetColor(Color::White());
    // Setting the colour back brings the earlier fingerprints back: they depend on the present
    // state, not on how many changes were made.
    EXPECT_EQ(print(), withText);
    // A move changes where an item is, not what it looks like apart from it.
    const auto unplaced = print(false);
    // The reading without place is taken just before the move, so the two checks below differ only
    // in whether the position is hashed.
    image.GetNode().Rect().anchoredPosition.y -= 7;
    EXPECT_NE(print(), withText);
    EXPECT_EQ(print(false), unplaced);
}

// Each change of what decides an item's pixels changes its fingerprint,
// whatever word of the hashed fields it falls in (a long text changed in its
// last character only, past its first eight bytes, or by its length alone).
TEST_F(DrawListTest, FingerprintSeesEveryChangeOfLook) {
    Node& root = testing::AddCanvas(scene, "Root").GetNode();
    Node& box = testing::BoxAt(root, "Box", 0, 0, 100, 100);
    auto& image = box.AddComponent<Image>();
    auto& mask = box.AddComponent<Mask>();
    auto& text = testing::BoxAt(box, "Text", 0, 0, 100, 100).AddComponent<Text>();
    // The text has 51 bytes. The last-character case below keeps the first 50 and puts an X for
    // the final h, so the length stays the same. The ninth-character case turns the t of "contact"
    // into T, just past the first eight bytes.
    text.SetText("A contact's address, longer than a word of the hash");
    const auto print = [&] {
        std::vector<std::uint64_t> prints;
        for (const DrawItem& item : DrawList::Build(scene.Root())) {
            prints.push_back(DrawList::Fingerprint(item));
        }
        return prints;
    };
    // The changes build on one another and are never undone, so their order matters: each is
    // compared with the state the one before it left. The length case appends a zero byte, which a
    // hash that pads its last word with zeros would miss unless it also takes in the length.
    const std::vector<std::pair<std::string, std::function<void()>>> changes{
        {"size", [&] { box.Rect().sizeDelta.x += 1; }},
        {"pivot", [&] { box.Rect().pivot.y = 0.25f; }},
        {"rotation", [&] { box.Rect().rotation = 90; }},
        {"scale", [&] { box.Rect().scale.x = -1; }},
        {"place", [&] { box.Rect().anchoredPosition.x += 0.5f; }},
        {"alpha", [&] { box.AddComponent<CanvasGroup>().SetAlpha(0.999f); }},
        {"mask graphic", [&] { mask.SetShowMaskGraphic(!mask.ShowMaskGraphic()); }},
        {"colour",
         [&] {
             image.SetColor({1, 1, 1, 0.5f});
         }},
        {"aspect", [&] { image.SetPreserveAspect(!image.PreserveAspect()); }},
        {"sprite",
         [&] {
             image.SetSprite(Sprite{"a", "icons/a.svg", 24, 24});
         }},
        {"sprite file",
         [&] {
             // Only the path differs from the sprite set just before, so the fingerprint cannot
             // rest on the name alone.
             image.SetSprite(Sprite{"a", "icons/b.svg", 24, 24});
         }},
        {"sprite size",
         [&] {
             // Only the last number differs from the previous sprite, 25 in place of 24.
             image.SetSprite(Sprite{"a", "icons/b.svg", 24, 25});
         }},
        {"last character", [&] { text.SetText(text.GetText().substr(0, 50) + "X"); }},
        {"ninth character", [&] { text.SetText("A contacT" + text.GetText().substr(9)); }},
        {"length", [&] { text.SetText(text.GetText() + std::string(1, '\0')); }},
        {"font", [&] { text.SetFontFamily("Roboto Condensed"); }},
        {"font size", [&] { text.SetFontSize(text.FontSize() + 1); }},
        {"style", [&] { text.SetStyle(FontStyle::Italic); }},
        {"alignment", [&] { text.SetAlignment(TextAnchor::LowerRight); }},
        {"wrap", [&] { text.SetWrap(TextWrap::Overflow); }},
        {"text colour",
         [&] {
             text.SetColor({0, 0, 0.01f, 1});
         }},
    };
    for (const auto& [what, change] : changes) {
        // Read again in each round, since the previous change has already altered the prints.
        const auto before = print();
        change();
        // The whole lists are compared, so a difference in one item is enough; the label names the
        // case that failed.
        EXPECT_NE(print(), before) << what;
    }
}

}  // namespace
}  // namespace halden::engine
