// Sizing a text by the user's text-size level.
#include "shell/ChangeFontSize.h"

#include <gtest/gtest.h>

#include "engine/MissingReferenceError.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "shell/FakeUserChoices.h"

namespace halden {
namespace {

// Checks how the component turns the user's level and a text kind into a font size. The fixture
// wires the component to a theme and to in-memory choices but hands it no text; each test assigns
// the plain text, the rich one or both, then sizes them through the first frame or a direct call.
class ChangeFontSizeTest : public ::testing::Test {
  protected:
    ChangeFontSizeTest() {
        theme.textSizes = {{API::TextType::Title, 46, 6}, {API::TextType::Info, 28, 3}};
        auto& node = scene.Root().CreateChild("Label");
        plain = &node.AddComponent<engine::Text>();
        rich = &node.CreateChild("Rich").AddComponent<engine::RichText>();
        sizer = &node.AddComponent<ChangeFontSize>();
        sizer->appSavedData = &choices;
        sizer->appImageAndColors = &theme;
        sizer->textType = API::TextType::Info;
    }

    engine::Scene scene;
    test::FakeUserChoices choices;
    AppImageAndColors theme;
    engine::Text* plain = nullptr;
    engine::RichText* rich = nullptr;
    ChangeFontSize* sizer = nullptr;
};

TEST_F(ChangeFontSizeTest, StartSizesBothTextsAtTheUsersLevel) {
    // Set before the first frame, which does the sizing: 28 + 2 * 3 = 34.
    choices.fontSize = 2;
    sizer->textToUpdate = plain;
    sizer->textTMP = rich;
    scene.RunFrames(1);
    EXPECT_EQ(plain->FontSize(), 34);
    EXPECT_EQ(rich->FontSize(), 34);
}

TEST_F(ChangeFontSizeTest, UpdateFollowsANewLevel) {
    sizer->textTMP = rich;
    // The plain text is not handed over, so it must keep this size while the rich one goes through
    // 28, 31 and 37.
    const int defaultSize = plain->FontSize();
    for (int level : {0, 1, 3}) {
        choices.fontSize = level;
        sizer->UpdateFontSize();
        EXPECT_EQ(rich->FontSize(), 28 + 3 * level) << level;
    }
    EXPECT_EQ(plain->FontSize(), defaultSize);
}

TEST_F(ChangeFontSizeTest, KindMissingFromTheThemeTakesTheFirstRow) {
    sizer->textToUpdate = plain;
    sizer->textType = API::TextType::Text;
    choices.fontSize = 1;
    sizer->UpdateFontSize();
    // The theme has no Text row, so Title's numbers apply: 46 + 6 = 52.
    EXPECT_EQ(plain->FontSize(), 52);
}

TEST_F(ChangeFontSizeTest, UnwiredThemeIsAMissingReference) {
    sizer->appImageAndColors = nullptr;
    EXPECT_THROW(sizer->UpdateFontSize(), engine::MissingReferenceError);
}

}  // namespace
}  // namespace halden
