// The list view against a plain column of every row: the same rows at the
// same places while only those in view exist, scrolling by drags, narrowing
// and replacing the list.
#include "widgets/ListView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/ContentSizeFitter.h"
#include "engine/Image.h"
#include "engine/InputRouter.h"
#include "engine/LayoutRebuilder.h"
#include "engine/RectResolver.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/UiFixture.h"
#include "engine/VerticalLayoutGroup.h"
#include "scene/UiFactory.h"

namespace halden {
namespace {

using engine::Node;
using engine::ScreenRect;

constexpr float kViewTop = 300;
constexpr float kViewHeight = 1000;
constexpr float kSpacing = 12;
const engine::RectOffset kPadding{20, 20, 16, 16};

// One to five lines of wrapped text, so rows differ in height.
std::string RowText(size_t item) {
    std::string text = "Item " + std::to_string(item) + ":";
    for (size_t w = 0; w < item % 5 * 9; ++w) {
        text += " fallen tree";
    }
    return text;
}

// A row's column that counts how often the layout places its children.
class CountedColumn : public engine::VerticalLayoutGroup {
  public:
    static inline int placed = 0;
    void SetLayoutVertical(const engine::ResolvedRect& self) override {
        ++placed;
        VerticalLayoutGroup::SetLayoutVertical(self);
    }
};

class TestRow : public engine::Component {
  public:
    size_t item = 0;
    engine::Text* text = nullptr;
};

TestRow& BuildRow(Node& root) {
    root.AddComponent<engine::Image>();
    auto& layout = root.AddComponent<CountedColumn>();
    layout.padding = {30, 30, 10, 10};
    layout.childForceExpandHeight = false;
    auto& row = root.AddComponent<TestRow>();
    row.text = &root.CreateChild("Text").AddComponent<engine::Text>();
    return row;
}

void Fill(TestRow& row, size_t item) {
    row.item = item;
    row.text->SetText(RowText(item));
}

const engine::Template<TestRow> kRowTemplate("Row", BuildRow);

// Every row in one column, as a list without the view would be built.
struct FullColumn {
    explicit FullColumn(size_t count) {
        Node& canvas = engine::testing::AddCanvas(scene, "Canvas").GetNode();
        Node& view = engine::testing::BoxAt(canvas, "View", 0, kViewTop, 1080, kViewHeight);
        content = &engine::testing::Box(view, "Content", {{0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 0}});
        auto& layout = content->AddComponent<engine::VerticalLayoutGroup>();
        layout.spacing = kSpacing;
        layout.padding = kPadding;
        layout.childForceExpandHeight = false;
        content->AddComponent<engine::ContentSizeFitter>().verticalFit =
            engine::ContentSizeFitter::FitMode::PreferredSize;
        for (size_t i = 0; i < count; ++i) {
            rows.push_back(&kRowTemplate.Instantiate(*content));
            Fill(*rows.back(), i);
        }
    }
    // Where each row stands with the content moved up by `offset`.
    ScreenRect RectAt(size_t item, float offset) {
        content->Rect().anchoredPosition = {0, offset};
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(scene.Root());
        return engine::RectResolver::ScreenRectOf(rows[item]->GetNode());
    }
    float Height() {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(scene.Root());
        return engine::RectResolver::Size(*content).y;
    }

    engine::testing::ReferenceScreen screen;
    engine::Scene scene;
    Node* content = nullptr;
    std::vector<TestRow*> rows;
};

class ListViewTest : public ::testing::Test {
  protected:
    ListViewTest() {
        router.Install();
        Node& canvas = engine::testing::AddCanvas(scene, "Canvas").GetNode();
        list = &ListView::Build(canvas, "List", kSpacing, kPadding);
        UiFactory::Box(list->GetNode(), 0, kViewTop, 1080, kViewHeight);
        scene.RunFrames(1);
    }

    void Show(size_t count) {
        list->Show<TestRow>(kRowTemplate, count, [this](TestRow& row, size_t item) {
            Fill(row, item);
            bound.push_back(item);
        });
    }
    float Offset() const { return list->scroll->content->Rect().anchoredPosition.y; }
    void ScrollTo(float offset) {
        list->scroll->content->Rect().anchoredPosition = {0, offset};
        scene.RunFrames(1);
    }
    // The rows built now stand where the full column has them.
    void ExpectRowsWhereTheColumnHasThem(FullColumn& full) {
        const std::vector<TestRow*> rows = list->Rows<TestRow>();
        ASSERT_FALSE(rows.empty());
        const float offset = Offset();
        for (TestRow* row : rows) {
            const ScreenRect built = engine::RectResolver::ScreenRectOf(row->GetNode());
            const ScreenRect expected = full.RectAt(row->item, offset);
            EXPECT_NEAR(built.y, expected.y, 0.5) << "item " << row->item;
            EXPECT_NEAR(built.height, expected.height, 0.01) << "item " << row->item;
            EXPECT_FLOAT_EQ(built.width, expected.width);
        }
    }
    // The built rows are the shown items from the first reaching into the
    // view (with the overscan) to the last, and cover the view.
    void ExpectRowsCoverTheView() {
        const std::vector<TestRow*> rows = list->Rows<TestRow>();
        ASSERT_FALSE(rows.empty());
        const ScreenRect first = engine::RectResolver::ScreenRectOf(rows.front()->GetNode());
        const ScreenRect last = engine::RectResolver::ScreenRectOf(rows.back()->GetNode());
        EXPECT_LE(first.y, kViewTop + kPadding.top);
        EXPECT_GE(first.y + first.height, kViewTop - list->overscan);
        EXPECT_GE(last.y + last.height, kViewTop + kViewHeight);
        EXPECT_LE(last.y, kViewTop + kViewHeight + list->overscan);
    }
    size_t NodesUnderContent() const { return list->scroll->content->ChildCount(); }

    engine::testing::ReferenceScreen screen;
    engine::Scene scene;
    engine::InputRouter router{scene};
    ListView* list = nullptr;
    std::vector<size_t> bound;
};

TEST_F(ListViewTest, OnlyTheRowsInViewAreBuiltAndTheContentKeepsTheWholeHeight) {
    Show(1000);
    // Short rows are over 60 units: the view and its overscan hold at most 24.
    EXPECT_LE(list->Rows<TestRow>().size(), 24U);
    EXPECT_EQ(list->RowItems().front(), 0U);
    ExpectRowsCoverTheView();
    FullColumn full(1000);
    ExpectRowsWhereTheColumnHasThem(full);
    // Rows not yet seen count as the average of those measured: the
    // content stands for all of them.
    EXPECT_GT(engine::RectResolver::Size(*list->scroll->content).y, 1000 * 60.0f);
}

TEST_F(ListViewTest, AListAtRestLaysNothingOutAgainUntilItMoves) {
    Show(200);
    scene.RunFrames(2);
    CountedColumn::placed = 0;
    const std::vector<size_t> items = list->RowItems();
    scene.RunFrames(10);
    EXPECT_EQ(CountedColumn::placed, 0);
    EXPECT_EQ(list->RowItems(), items);
    ScrollTo(400);
    EXPECT_GT(CountedColumn::placed, 0) << "a move lays the rows out again";
    CountedColumn::placed = 0;
    scene.RunFrames(10);
    EXPECT_EQ(CountedColumn::placed, 0);

    // A row that grows at rest is measured again, and the rows stand where
    // the full column has them once it has left the view.
    TestRow& grown = *list->Rows<TestRow>()[2];
    const std::string longer = RowText(grown.item) + RowText(4) + RowText(4);
    grown.text->SetText(longer);
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(scene.Root());  // as the drawing does
    CountedColumn::placed = 0;
    scene.RunFrames(1);
    EXPECT_GT(CountedColumn::placed, 0) << "the spacers placed for its new height";
    FullColumn full(200);
    full.rows[grown.item]->text->SetText(longer);
    for (int step = 1; step <= 20; ++step) {
        ScrollTo(400 + 100.0f * static_cast<float>(step));
    }
    ExpectRowsWhereTheColumnHasThem(full);
}

TEST_F(ListViewTest, ScrolledRowsStandWhereTheFullColumnHasThem) {
    Show(300);
    FullColumn full(300);
    for (const float offset : {450.0f, 2500.0f, 7000.0f, 2000.0f, 0.0f}) {
        SCOPED_TRACE(offset);
        // Step there, as a finger would, so every row on the way is measured.
        const float from = Offset();
        for (int step = 1; step <= 20; ++step) {
            ScrollTo(from + (offset - from) * static_cast<float>(step) / 20);
        }
        ExpectRowsCoverTheView();
        ExpectRowsWhereTheColumnHasThem(full);
    }
    scene.RunFrames(1);  // released rows leave at the end of the frame
    EXPECT_EQ(NodesUnderContent(), list->Rows<TestRow>().size() + 2);  // and the two spacers
}

TEST_F(ListViewTest, ScrolledToTheEndTheListHasTheColumnsHeightAndItsLastRowEndsTheView) {
    Show(120);
    // A finger's steps down to the end, every row on the way measured.
    for (int frame = 0; frame < 200 && list->RowItems().back() != 119; ++frame) {
        ScrollTo(Offset() + 200);
    }
    list->scroll->SetVerticalNormalizedPosition(0);
    scene.RunFrames(1);
    ASSERT_EQ(list->RowItems().back(), 119U);
    FullColumn full(120);
    EXPECT_NEAR(engine::RectResolver::Size(*list->scroll->content).y, full.Height(), 0.5);
    const ScreenRect last =
        engine::RectResolver::ScreenRectOf(list->Rows<TestRow>().back()->GetNode());
    EXPECT_NEAR(last.y + last.height + kPadding.bottom, kViewTop + kViewHeight, 0.5);
    ExpectRowsWhereTheColumnHasThem(full);
}

TEST_F(ListViewTest, ADragThroughTheInputMovesTheListAndBuildsTheRowsComingIn) {
    Show(200);
    const size_t firstBefore = list->RowItems().front();
    auto pointer = [this](engine::PointerPhase phase, float y) {
        scene.GetInput().QueuePointer({0, phase, {540, y}});
        scene.RunFrames(1);
    };
    pointer(engine::PointerPhase::Down, 1200);
    for (int f = 1; f <= 8; ++f) {
        pointer(engine::PointerPhase::Move, 1200 - 100.0f * static_cast<float>(f));
    }
    pointer(engine::PointerPhase::Up, 400);
    scene.RunFor(2);  // the glide after the release
    EXPECT_GT(Offset(), 800);
    EXPECT_GT(list->RowItems().front(), firstBefore);
    ExpectRowsCoverTheView();
    FullColumn full(200);
    ExpectRowsWhereTheColumnHasThem(full);
}

TEST_F(ListViewTest, FilterKeepsTheRowsOfItemsStillShownAndReturnsToTheTop) {
    Show(50);
    ScrollTo(300);
    const std::vector<TestRow*> before = list->Rows<TestRow>();
    bound.clear();
    list->Filter([](size_t item) { return item % 2 == 0; });
    EXPECT_EQ(Offset(), 0);
    ASSERT_EQ(list->ShownItems().size(), 25U);
    EXPECT_EQ(list->ShownItems()[3], 6U);
    const std::vector<size_t> items = list->RowItems();
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i], 2 * i);
    }
    // Rows of even items that were built stay; only new ones were bound.
    const std::vector<TestRow*> rows = list->Rows<TestRow>();
    size_t kept = 0;
    for (TestRow* row : before) {
        if (std::find(rows.begin(), rows.end(), row) != rows.end()) {
            ++kept;
            EXPECT_EQ(row->item % 2, 0U);
            EXPECT_EQ(std::count(bound.begin(), bound.end(), row->item), 0) << row->item;
        } else {
            EXPECT_TRUE(row->GetNode().IsDestroyPending());
        }
    }
    EXPECT_GT(kept, 0U);
    EXPECT_EQ(bound.size(), rows.size() - kept);
    // Rows stand one after the other, spaced as the column spaces them.
    for (size_t i = 1; i < rows.size(); ++i) {
        const ScreenRect above = engine::RectResolver::ScreenRectOf(rows[i - 1]->GetNode());
        const ScreenRect below = engine::RectResolver::ScreenRectOf(rows[i]->GetNode());
        EXPECT_NEAR(below.y, above.y + above.height + kSpacing, 0.01);
    }
    list->Filter([](size_t) { return false; });
    EXPECT_TRUE(list->Rows<TestRow>().empty());
    EXPECT_NEAR(engine::RectResolver::Size(*list->scroll->content).y, kPadding.Vertical(), 0.01);
}

TEST_F(ListViewTest, ShowAgainReleasesTheOldRowsFromTheLastToTheFirst) {
    std::vector<size_t> released;
    list->Show<TestRow>(
        kRowTemplate, 5, [](TestRow& row, size_t item) { Fill(row, item); },
        [&released](TestRow& row) { released.push_back(row.item); });
    const std::vector<TestRow*> old = list->Rows<TestRow>();
    Show(3);
    EXPECT_EQ(released, (std::vector<size_t>{4, 3, 2, 1, 0}));
    for (TestRow* row : old) {
        EXPECT_FALSE(row->GetNode().ActiveSelf());
        EXPECT_TRUE(row->GetNode().IsDestroyPending());
    }
    EXPECT_EQ(list->RowItems(), (std::vector<size_t>{0, 1, 2}));
    scene.RunFrames(1);
    EXPECT_EQ(NodesUnderContent(), 3U + 2U);
}

}  // namespace
}  // namespace halden
