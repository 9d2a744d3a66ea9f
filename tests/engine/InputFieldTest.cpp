// Typing into input fields: one change per character, limits, content
// types, the shown text and placeholder, focus and the end of an edit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CanvasGroup.h"
#include "engine/InputField.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Text.h"

namespace halden::engine {
namespace {

// Drives one input field and records what its two events report: the text after each change, and
// the text when an edit ends. Tests either queue text and keys on the scene's input and run a
// frame, which needs focus, or call the field's editing methods directly, which does not. Caret
// positions, limits and deletions count characters, not bytes.
class InputFieldTest : public ::testing::Test {
  protected:
    InputFieldTest() {
        field.textComponent = &node.CreateChild("Text").AddComponent<Text>();
        field.placeholder = &node.CreateChild("Placeholder").AddComponent<Text>();
        field.onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        field.onEndEdit.AddListener([this](const std::string& t) { ends.push_back(t); });
        scene.RunFrames(1);
    }
    // Queued text reaches the field only when a frame runs, so the frame is part of the helper.
    void TypeInFrame(const std::string& text) {
        scene.GetInput().QueueText(text);
        scene.RunFrames(1);
    }
    // Press and release are queued for the same frame, so no key stays held into the next step of
    // a test.
    void KeyInFrame(Key key) {
        scene.GetInput().QueueKeyDown(key);
        scene.GetInput().QueueKeyUp(key);
        scene.RunFrames(1);
    }

    std::vector<std::string> changes;  // outlive the scene, whose end ends the edit
    std::vector<std::string> ends;
    Scene scene;
    Node& node = scene.Root().CreateChild("Field");
    InputField& field = node.AddComponent<InputField>();
};

TEST_F(InputFieldTest, ShowsTheTextOrThePlaceholder) {
    EXPECT_TRUE(field.placeholder->IsEnabled());
    field.SetText("Maria");
    EXPECT_EQ(field.textComponent->GetText(), "Maria");
    EXPECT_FALSE(field.placeholder->IsEnabled());
    field.SetText("");
    EXPECT_TRUE(field.placeholder->IsEnabled());
    // Setting the text from code reports a change just as typing does.
    EXPECT_EQ(changes, (std::vector<std::string>{"Maria", ""}));
    field.SetText("");
    EXPECT_EQ(changes.size(), 2u);  // no change, no call
}

TEST_F(InputFieldTest, OnlyTheFocusedFieldTakesTyping) {
    InputField& other = scene.Root().CreateChild("Other").AddComponent<InputField>();
    other.ActivateInputField();
    // Activating the second field takes the focus from the first, with no explicit call to end
    // that edit.
    field.ActivateInputField();
    EXPECT_FALSE(other.IsFocused());
    TypeInFrame("ab");
    EXPECT_EQ(other.GetText(), "");
    // Two characters arriving in one frame still give two calls, each with the text so far.
    EXPECT_EQ(changes, (std::vector<std::string>{"a", "ab"}));
}

TEST_F(InputFieldTest, EnterEndsASingleLineEditAndBreaksAMultiLineOne) {
    field.ActivateInputField();
    TypeInFrame("x");
    KeyInFrame(Key::Enter);
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"x"}));
    TypeInFrame("lost");
    EXPECT_EQ(field.GetText(), "x");

    // The same field is reused with its text "x" kept, so the Enter below adds a line break after
    // it and leaves the edit open.
    field.lineType = InputField::LineType::MultiLine;
    field.ActivateInputField();
    KeyInFrame(Key::Enter);
    TypeInFrame("y");
    EXPECT_EQ(field.GetText(), "x\ny");
    EXPECT_TRUE(field.IsFocused());
}

TEST_F(InputFieldTest, LimitsAndContentTypesFilterCharacters) {
    struct Case {
        InputField::ContentType type;
        int limit;
        std::string typed;
        std::string kept;
    };
    // A limit of 0 means no limit. The limit of 3 keeps "ção", which is three characters but five
    // bytes in UTF-8. The integer case drops the letter and the second minus; the decimal case
    // keeps both the comma and the point.
    const Case cases[] = {
        {InputField::ContentType::Standard, 0, "Olá\nmundo\t!", "Olámundo!"},
        {InputField::ContentType::Standard, 3, "çãoxyz", "ção"},
        {InputField::ContentType::IntegerNumber, 0, "-12a-3", "-123"},
        {InputField::ContentType::DecimalNumber, 0, "32,75.1e", "32,75.1"},
        {InputField::ContentType::EmailAddress, 0, "a b@c.pt", "ab@c.pt"},
        {InputField::ContentType::PhoneNumber, 0, "+351 912-34x5", "+351 912345"},
    };
    for (const Case& c : cases) {
        // Cleared first, because a leading minus and the limit both depend on the text already
        // there.
        field.SetText("");
        field.contentType = c.type;
        field.characterLimit = c.limit;
        field.Type(c.typed);
        EXPECT_EQ(field.GetText(), c.kept) << c.typed;
    }
    field.characterLimit = 2;
    // The content type is still PhoneNumber from the last case, yet the letters stay: SetText cuts
    // to the limit but does not filter characters as Type does.
    field.SetText("abc");
    EXPECT_EQ(field.GetText(), "ab");
}

TEST_F(InputFieldTest, PasswordShowsOneStarACharacterAndBackspaceTakesACharacter) {
    field.contentType = InputField::ContentType::Password;
    field.Type("pé1");
    // Three stars for four bytes, since é takes two.
    EXPECT_EQ(field.textComponent->GetText(), "***");
    field.Backspace();
    field.Backspace();
    EXPECT_EQ(field.GetText(), "p");
    field.Backspace();
    // The third call already emptied the field; this one finds nothing to remove and must do no
    // harm.
    field.Backspace();
    EXPECT_EQ(field.GetText(), "");
}

TEST_F(InputFieldTest, KeysMoveTheCaretAndEditAtIt) {
    field.ActivateInputField();
    TypeInFrame("ac");
    // The caret goes from 2 to 1, so "b" lands between the two letters and leaves the caret at 2.
    KeyInFrame(Key::Left);
    TypeInFrame("b");
    EXPECT_EQ(field.GetText(), "abc");
    EXPECT_EQ(field.CaretPosition(), 2);
    KeyInFrame(Key::Home);
    // Delete takes the character after the caret, here the "a", while Backspace takes the one
    // before it.
    KeyInFrame(Key::Delete);
    EXPECT_EQ(field.GetText(), "bc");
    KeyInFrame(Key::End);
    KeyInFrame(Key::Backspace);
    EXPECT_EQ(field.GetText(), "b");
    KeyInFrame(Key::Right);  // already at the end
    EXPECT_EQ(field.CaretPosition(), 1);

    field.SetText("\xc3\xa7\xc3\xa3");  // two characters of two bytes
    // SetText moves the caret to the end of the new text, from 1 to 2 here.
    EXPECT_EQ(field.CaretPosition(), 2);
    KeyInFrame(Key::Left);
    KeyInFrame(Key::Backspace);
    EXPECT_EQ(field.GetText(), "\xc3\xa3");
    EXPECT_EQ(field.CaretPosition(), 0);
    KeyInFrame(Key::Backspace);  // nothing before the caret
    EXPECT_EQ(field.GetText(), "\xc3\xa3");
}

TEST_F(InputFieldTest, AMinusOnlyLeadsANumber) {
    field.contentType = InputField::ContentType::IntegerNumber;
    field.Type("12");
    field.SetCaretPosition(0);
    // The first minus goes in at position 0 and moves the caret to 1, where the second is refused.
    field.Type("--");
    EXPECT_EQ(field.GetText(), "-12");
    field.SetCaretPosition(2);
    // The caret stands between 1 and 2: the minus is dropped and the 3 goes in, which gives -132.
    field.Type("-3");
    EXPECT_EQ(field.GetText(), "-132");
}

TEST_F(InputFieldTest, NoFocusWhenNotInteractableAndFocusEndsWithTheNode) {
    field.SetInteractable(false);
    field.ActivateInputField();
    EXPECT_FALSE(field.IsFocused());
    field.SetInteractable(true);
    CanvasGroup& group = node.AddComponent<CanvasGroup>();
    // The field's own flag is on again here, so the group alone refuses the focus.
    group.SetInteractable(false);
    field.ActivateInputField();
    EXPECT_FALSE(field.IsFocused());
    group.SetInteractable(true);
    field.ActivateInputField();
    EXPECT_TRUE(field.IsFocused());
    node.SetActive(false);
    EXPECT_FALSE(field.IsFocused());
    // One end for the one edit that began; the two refused activations report none.
    EXPECT_EQ(ends.size(), 1u);
}

}  // namespace
}  // namespace halden::engine
