// The drop-down list: translated fixed items at its start, a press that
// selects, closes and reports, an empty list that changes nothing, the
// background sized to the items, and the picker's selection by text.
#include "widgets/CustomDropdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/UiFixture.h"
#include "engine/VerticalLayoutGroup.h"
#include "shell/TestTranslations.h"
#include "widgets/ListView.h"
#include "widgets/VellTimer.h"

namespace halden {
namespace {

using engine::Node;

constexpr float kItemHeight = 90;

// The label sits in a child of the button, which is where ItemTexts looks for it. The root's
// height is the same constant that Make puts into itemTemplateHeight, so the measured and the
// calculated heights agree.
engine::Template<engine::Button> ItemTemplate() {
    return engine::Template<engine::Button>("Item", [](Node& root) -> engine::Button& {
        root.Rect().sizeDelta = {400, kItemHeight};
        root.AddComponent<engine::Image>();
        root.CreateChild("Label").AddComponent<engine::Text>();
        return root.AddComponent<engine::Button>();
    });
}

// The log subscription writes into warnings, so it is declared after that list and ends before it.
class CustomDropdownTest : public ::testing::Test {
  protected:
    engine::Scene scene;
    test::TestTranslations translations{scene, "ONE;Um;One;Un;Eins\nTWO;Dois;Two;Deux;Zwei\n"};
    Node& canvas = engine::testing::AddCanvas(scene, "Canvas").GetNode();
    CustomDropdown* dropdown = nullptr;
    std::vector<std::string> warnings;
    engine::LogSubscription log{[this](engine::LogLevel level, const std::string& text) {
        if (level == engine::LogLevel::Warning) {
            warnings.push_back(text);
        }
    }};

    // A closed drop-down with its list, detached until Attach.
    std::unique_ptr<Node> Make(std::vector<std::string> items, bool scrollbar) {
        // The node stays detached so that a test can still change fields such as contentIsStatic
        // before the drop-down starts. The list gets a spacing of 4 and a padding of 8 at the
        // sides and 6 at top and bottom; the height and padding checks rest on these numbers.
        auto root = Node::Create(scene, "Languages");
        dropdown = &root->AddComponent<CustomDropdown>();
        dropdown->dropdownItems = std::move(items);
        dropdown->enableScrollbar = scrollbar;
        dropdown->selectedText = &root->CreateChild("Selected").AddComponent<engine::Text>();
        Node& background = engine::testing::BoxAt(*root, "Background", 0, 100, 400, 300);
        dropdown->backgroundTransform = &background.Rect();
        ListView& list = ListView::Build(background, "List", 4, {8, 8, 6, 6});
        dropdown->itemList = &list;
        dropdown->itemListGroup = list.column;
        dropdown->itemTemplate = ItemTemplate();
        dropdown->itemTemplateHeight = kItemHeight;
        dropdown->scrollbar = &root->CreateChild("Scrollbar");
        dropdown->closeTrigger = &root->CreateChild("CloseTrigger");
        dropdown->closeTrigger->SetActive(false);
        auto& animator = root->AddComponent<engine::Animator>();
        // The states come in In and Out pairs for three styles; these tests see the fading pair
        // played on opening and closing.
        for (const char* state : {"Fading In", "Fading Out", "Sliding In", "Sliding Out",
                                  "Stylish In", "Stylish Out"}) {
            animator.AddState(state, engine::AnimationClip(state, 0.2f));
        }
        dropdown->animator = &animator;
        return root;
    }
    void Attach(std::unique_ptr<Node> root) {
        canvas.AddChild(std::move(root));
        scene.RunFrames(2);
    }
    // Reads the labels of the rows actually built, which can differ from dropdownItems if the list
    // was not filled again.
    std::vector<std::string> ItemTexts() const {
        std::vector<std::string> texts;
        for (engine::Button* item : dropdown->itemList->Rows<engine::Button>()) {
            texts.push_back(item->GetNode().GetComponentInChildren<engine::Text>()->GetText());
        }
        return texts;
    }
};

TEST_F(CustomDropdownTest, FixedItemsAreTranslatedAtTheStartAndNothingIsSelected) {
    Attach(Make({"ONE", "TWO"}, false));
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(dropdown->selectedItemIndex, CustomDropdown::kNoItem);
    EXPECT_FALSE(dropdown->scrollbar->ActiveSelf());
    // With the scrollbar off, the right padding stays at the 8 given in Make; with it on, the list
    // makes room and the padding becomes 25, as the next test checks.
    EXPECT_FLOAT_EQ(dropdown->itemListGroup->padding.right, 8);
}

TEST_F(CustomDropdownTest, PressingAnItemSelectsItClosesTheListAndReportsIt) {
    auto root = Make({}, true);
    // Set before Attach, so the start does not treat the items as fixed ones; the test fills the
    // list itself.
    dropdown->contentIsStatic = false;
    Attach(std::move(root));
    EXPECT_FLOAT_EQ(dropdown->itemListGroup->padding.right, 25);
    std::vector<int> pressed;
    dropdown->FillDropdown({"Alpha", "Beta", "Gamma"}, [&pressed](int i) { pressed.push_back(i); });
    scene.RunFrames(1);
    dropdown->Animate();  // opened
    EXPECT_TRUE(dropdown->isOn);
    EXPECT_TRUE(dropdown->closeTrigger->ActiveSelf());
    EXPECT_EQ(dropdown->animator->CurrentState(), "Fading In");

    // One press has to do all of it: report index 1, show "Beta", switch the close trigger off and
    // play the closing state.
    dropdown->itemList->Rows<engine::Button>()[1]->Click();
    EXPECT_EQ(pressed, std::vector<int>{1});
    EXPECT_EQ(dropdown->selectedItemIndex, 1);
    EXPECT_EQ(dropdown->selectedText->GetText(), "Beta");
    EXPECT_FALSE(dropdown->isOn);
    EXPECT_FALSE(dropdown->closeTrigger->ActiveSelf());
    EXPECT_EQ(dropdown->animator->CurrentState(), "Fading Out");
}

TEST_F(CustomDropdownTest, AnEmptyListWarnsAndKeepsThePreviousItems) {
    Attach(Make({"ONE", "TWO"}, true));
    dropdown->FillDropdown(std::vector<std::string>{}, nullptr);
    scene.RunFrames(1);
    EXPECT_EQ(warnings, std::vector<std::string>{"Dropdown Languages is empty"});
    // The items are the translated texts and not the keys ONE and TWO, because the start replaced
    // them. The empty fill must leave both this list and the built rows alone.
    EXPECT_EQ(dropdown->dropdownItems, (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"One", "Two"}));
}

TEST_F(CustomDropdownTest, TheBackgroundTakesTheItemsHeightUpToItsLimit) {
    auto root = Make({}, true);
    dropdown->contentIsStatic = false;
    dropdown->selectedTextPreSelected = true;
    Attach(std::move(root));
    dropdown->FillDropdown({"a", "b"}, 1000.0f);
    // Two items of 90, one gap of 4 and the padding of 6 above and below make 196, well under the
    // limit of 1000. Five items would need 450 + 16 + 12 = 478, so the second fill stops at its
    // limit of 300.
    EXPECT_FLOAT_EQ(dropdown->backgroundTransform->sizeDelta.y, 2 * kItemHeight + 4 + 6 + 6);
    EXPECT_EQ(dropdown->selectedText->GetText(), "a");  // pre-selected
    dropdown->FillDropdown({"a", "b", "c", "d", "e"}, 300.0f);
    EXPECT_FLOAT_EQ(dropdown->backgroundTransform->sizeDelta.y, 300);
}

TEST_F(CustomDropdownTest, ThePickerSelectsTheFirstItemEqualToAText) {
    // "07" stands at positions 0 and 2, so the choice of 0 shows that the search stops at the
    // first match.
    auto root = Make({"07", "08", "07"}, true);
    dropdown->contentIsStatic = false;
    Attach(std::move(root));
    dropdown->FillDropdown(dropdown->dropdownItems, nullptr);
    VellTimer::SelectDropDown(*dropdown, "07");
    EXPECT_EQ(dropdown->selectedItemIndex, 0);
    VellTimer::SelectDropDown(*dropdown, "08");
    EXPECT_EQ(dropdown->selectedItemIndex, 1);
    // No item reads "99", so the earlier selection has to stay instead of being cleared.
    VellTimer::SelectDropDown(*dropdown, "99");
    EXPECT_EQ(dropdown->selectedItemIndex, 1);
}

}  // namespace
}  // namespace halden
