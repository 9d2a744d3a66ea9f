// The advice panel of a weather warning: icon and colour by the server's
// names, the advice text at the user's title size.
#include "shell/PopUpSuggestion.h"

#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "shell/FakeUserChoices.h"
#include "shell/TestTranslations.h"

namespace halden {
namespace {

constexpr engine::Color kGreen{0, 0.5f, 0, 1};
constexpr engine::Color kOrange{1, 0.4f, 0, 1};

// Wires the panel by hand to a small theme, fake user choices and one row of advice. Init takes
// the warning's kind and level as text, and the tests read the icon, the advice and the playing
// clip.
class PopUpSuggestionTest : public ::testing::Test {
  protected:
    PopUpSuggestionTest() {
        // Row order counts here: green and coastalevent come first, and the fallback test expects
        // exactly those first rows for names that match nothing.
        theme.warningsColors = {{API::WarningColorsType::green, kGreen},
                                {API::WarningColorsType::orange, kOrange}};
        theme.warningsImages = {{API::WarningType::coastalevent, {"BigWaves", "a.svg", 96, 96}},
                                {API::WarningType::rain, {"Rain", "b.svg", 96, 96}}};
        // The title row gives a base size of 46 and a step of 6 for each level of the user's font
        // size.
        theme.textSizes = {{API::TextType::Title, 46, 6}};
        engine::Node& panel = scene.Root().CreateChild("Suggestion");
        animation = &panel.AddComponent<engine::Animation>();
        // The clips have no tracks because these tests ask only which clip is playing, not what it
        // moves.
        animation->AddClip(engine::AnimationClip("ShowNoEvent", 0.25f));
        animation->AddClip(engine::AnimationClip("HideNoEvent", 0.25f));
        popUp = &panel.AddComponent<PopUpSuggestion>();
        popUp->appSavedData = &choices;
        popUp->appImageAndColors = &theme;
        popUp->animationPopUp = animation;
        popUp->icon = &panel.CreateChild("Icon").AddComponent<engine::Image>();
        popUp->textWarning = &panel.CreateChild("Text").AddComponent<engine::RichText>();
    }

    engine::Scene scene;
    test::TestTranslations translations{
        scene, "RAIN_SUGGESTIONS;<size={0}>Chuva</size>;<size={0}>Stay indoors</size>;x;x\n"};
    test::FakeUserChoices choices;
    AppImageAndColors theme;
    engine::Animation* animation = nullptr;
    PopUpSuggestion* popUp = nullptr;
};

TEST_F(PopUpSuggestionTest, ShowsTheKindsIconInTheLevelsColour) {
    popUp->Init("rain", "orange");
    EXPECT_EQ(popUp->icon->GetSprite()->name, "Rain");
    EXPECT_EQ(popUp->icon->GetColor(), kOrange);
    EXPECT_TRUE(animation->IsPlaying("ShowNoEvent"));
}

// Level 0 gives 46 + 6 * 0 = 46 and level 2 gives 46 + 6 * 2 = 58. Init runs again after the
// choice changes, since the size is worked out when the advice is shown.
TEST_F(PopUpSuggestionTest, AdviceIsSizedByTheUsersLevel) {
    for (int level : {0, 2}) {
        choices.fontSize = level;
        popUp->Init("rain", "orange");
        EXPECT_EQ(popUp->textWarning->GetText(),
                  "<size=" + std::to_string(46 + 6 * level) + ">Stay indoors</size>")
            << level;
    }
}

// Kind and level are matched with their case, so "Rain" and "Orange" are unknown although "rain"
// and "orange" exist. The panel still opens with the first image and the first colour instead of
// failing.
TEST_F(PopUpSuggestionTest, UnknownNamesFallBackToTheFirstRows) {
    popUp->Init("Rain", "Orange");
    EXPECT_EQ(popUp->icon->GetSprite()->name, "BigWaves");
    EXPECT_EQ(popUp->icon->GetColor(), kGreen);
    // The key is looked up in upper case, so it still finds the advice.
    EXPECT_EQ(popUp->textWarning->GetText(), "<size=46>Stay indoors</size>");
}

// The panel is opened first, so the check also shows that the hide clip takes over while the show
// clip has just started.
TEST_F(PopUpSuggestionTest, ClosePlaysTheHideClip) {
    popUp->Init("rain", "orange");
    popUp->ClosePopUp();
    EXPECT_TRUE(animation->IsPlaying("HideNoEvent"));
}

}  // namespace
}  // namespace halden
