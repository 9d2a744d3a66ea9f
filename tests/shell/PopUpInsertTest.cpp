// Editing one profile field in the panel: the label, the copy in, and the
// copy back only on save.
#include "shell/PopUpInsert.h"

#include <gtest/gtest.h>

#include "engine/AnimationClip.h"
#include "engine/CanvasGroup.h"
#include "engine/Scene.h"
#include "shell/TestTranslations.h"

namespace halden {
namespace {

// A panel whose clips fade its group in and out, as the profile screen's do.
void AddFadeClips(engine::Animation& animation) {
    using engine::AnimatedProperty;
    // The empty path points the track at the node that holds the animation, where the fixture also
    // puts the canvas group. Alpha runs from 0 to 1 in 0.25 s, so a test that runs the scene for
    // 0.3 s sees the finished fade.
    animation.AddClip(engine::AnimationClip("ShowNoEvent", 0.25f)
                          .AddTrack("", AnimatedProperty::Alpha, {{0, 0}, {0.25f, 1}}));
    animation.AddClip(engine::AnimationClip("HideNoEvent", 0.25f)
                          .AddTrack("", AnimatedProperty::Alpha, {{0, 1}, {0.25f, 0}}));
}

// Builds the panel and, outside it, the profile field being edited. The tests follow text from
// that field into the box and back, and read the group's alpha to learn whether the panel ended up
// open or closed.
class PopUpInsertTest : public ::testing::Test {
  protected:
    PopUpInsertTest() {
        engine::Node& panel = scene.Root().CreateChild("InputPopUp");
        group = &panel.AddComponent<engine::CanvasGroup>();
        // Starting transparent matters: an alpha of 1 after opening can then come only from the
        // show clip.
        group->SetAlpha(0);
        auto& animation = panel.AddComponent<engine::Animation>();
        AddFadeClips(animation);
        popUp = &panel.AddComponent<PopUpInsert>();
        popUp->inputPopUpAnimation = &animation;
        popUp->inputLabel = &panel.CreateChild("Label").AddComponent<engine::Text>();
        popUp->textInput = &panel.CreateChild("Input").AddComponent<engine::InputField>();
        profileField = &scene.Root().CreateChild("UserName").AddComponent<engine::InputField>();
        profileField->SetText("Ana");
    }

    // Opens the box on the profile field, waits out the 0.25 s show clip, then focuses the box and
    // types. The typed text lands after the copied text, so "Ana" and " Silva" give "Ana Silva".
    void EditAndType(const std::string& typed) {
        popUp->InitPopUp(API::ProfileText::USER_NAME, profileField);
        scene.RunFor(0.3);
        popUp->textInput->ActivateInputField();
        popUp->textInput->Type(typed);
    }

    engine::Scene scene;
    // A row is a key followed by its texts. The tests expect the second text, such as "Blood
    // type".
    test::TestTranslations translations{scene,
                                        "PROFILE_MENU_USER_NAME;Nome;Name;Nom;Name\nPROFILE_MENU_"
                                        "BLOOD_TYPE;Sangue;Blood type;Groupe;Blutgruppe\n"};
    engine::CanvasGroup* group = nullptr;
    PopUpInsert* popUp = nullptr;
    engine::InputField* profileField = nullptr;
};

TEST_F(PopUpInsertTest, OpeningCopiesTheFieldAndNamesIt) {
    popUp->InitPopUp(API::ProfileText::BLOOD_TYPE, profileField);
    EXPECT_EQ(popUp->inputLabel->GetText(), "Blood type");
    EXPECT_EQ(popUp->textInput->GetText(), "Ana");
    scene.RunFor(0.3);
    EXPECT_EQ(group->Alpha(), 1.0f);
}

// The alpha check alone would also pass after a save; the unchanged "Ana" is what tells the two
// buttons apart.
TEST_F(PopUpInsertTest, CloseAfterTypingLeavesTheFieldUnchanged) {
    EditAndType(" Silva");
    popUp->Press_Close();
    scene.RunFor(0.3);
    EXPECT_EQ(profileField->GetText(), "Ana");
    EXPECT_EQ(group->Alpha(), 0.0f);
}

TEST_F(PopUpInsertTest, SaveCopiesTheTypedTextAndCloses) {
    EditAndType(" Silva");
    popUp->Press_Save();
    scene.RunFor(0.3);
    EXPECT_EQ(profileField->GetText(), "Ana Silva");
    EXPECT_EQ(group->Alpha(), 0.0f);
}

TEST_F(PopUpInsertTest, TheBoxTakesTheEditedFieldsKeyboardAndLengthAndLetsGoOfTheFocus) {
    profileField->contentType = engine::InputField::ContentType::PhoneNumber;
    profileField->characterLimit = 12;
    profileField->SetText("+351");
    // The box holds "+351" and drops the letter x as it takes the typing. It stops at 12
    // characters: 4 for "+351", 4 for " 912" and 4 for " 345", so " 678 999" is cut off.
    EditAndType(" 91x2 345 678 999");
    EXPECT_EQ(popUp->textInput->contentType, engine::InputField::ContentType::PhoneNumber);
    EXPECT_EQ(popUp->textInput->GetText(), "+351 912 345");
    // Proves the box had the focus before closing; without this the last check could pass on a box
    // that was not focused at all.
    EXPECT_TRUE(popUp->textInput->IsFocused());
    popUp->Press_Close();
    EXPECT_FALSE(popUp->textInput->IsFocused());
}

}  // namespace
}  // namespace halden
