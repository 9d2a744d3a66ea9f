// The companions that fill texts from their keys, and which of them a
// language change refreshes.
#include "text/TranslateText.h"

#include <gtest/gtest.h>

#include "engine/RichText.h"
#include "engine/Text.h"
#include "text/TranslateTextMesh.h"
#include "text/TranslationFixture.h"

namespace halden {
namespace {

class TranslateTextTest : public testing::TranslationFixture {
  protected:
    const std::string table = std::string(testing::kHeader) +
                              "TODAY;Hoje;Today;Aujourd'hui;Heute\n"
                              "YESTERDAY;Ontem;Yesterday;Hier;Gestern\n";

    // Builds the node detached, so the tag and the text component are in place before the
    // companion comes to life and looks for them. "unset" matches no translation and no key, so it
    // shows whether the companion wrote anything. The node is reached through the reference from
    // AddChild, since the pointer has been moved away.
    template <class Companion, class TextKind>
    Companion& Labelled(const std::string& tag, bool active = true) {
        auto node = engine::Node::Create(scene, tag);
        node->SetActive(active);
        node->AddComponent<TextKind>().SetText("unset");
        node->AddComponent<Companion>().translationTag = tag;
        engine::Node& added = scene.Root().AddChild(std::move(node));
        return *added.GetComponent<Companion>();
    }
    TranslateText& Plain(const std::string& tag, bool active = true) {
        return Labelled<TranslateText, engine::Text>(tag, active);
    }
    TranslateTextMesh& Rich(const std::string& tag) {
        return Labelled<TranslateTextMesh, engine::RichText>(tag);
    }
};

TEST_F(TranslateTextTest, FillsItsTextWhenItComesToLife) {
    CreateIn(DeviceLanguage::French, table);
    EXPECT_EQ(Plain("TODAY").textObj->GetText(), "Aujourd'hui");
    EXPECT_EQ(Rich("YESTERDAY").textObj->GetText(), "Hier");
}

TEST_F(TranslateTextTest, LanguageChangeRefreshesActivePlainTextsOnly) {
    Translate& translate = CreateIn(DeviceLanguage::English, table);
    TranslateText& plain = Plain("TODAY");
    TranslateText& hidden = Plain("YESTERDAY", false);
    TranslateTextMesh& rich = Rich("TODAY");

    translate.SetLanguage(DeviceLanguage::German);
    EXPECT_EQ(plain.textObj->GetText(), "Heute");
    EXPECT_EQ(rich.textObj->GetText(), "Today");  // until its next activation
    // This companion has not been active yet, so its text is read from the node and not through
    // textObj.
    EXPECT_EQ(hidden.GetNode().GetComponent<engine::Text>()->GetText(), "unset");

    // Switching the node off and on is what makes the rich text look up its key again.
    rich.GetNode().SetActive(false);
    rich.GetNode().SetActive(true);
    hidden.GetNode().SetActive(true);
    EXPECT_EQ(rich.textObj->GetText(), "Heute");
    EXPECT_EQ(hidden.textObj->GetText(), "Gestern");
}

TEST_F(TranslateTextTest, TextsMadeBeforeTheTableTranslateAgainAtTheirStart) {
    TranslateText& early = Plain("TODAY");
    EXPECT_EQ(early.textObj->GetText(), "TODAY");  // no table yet: the key
    CreateIn(DeviceLanguage::Portuguese, table);
    // The start comes with the next frame, after the table has joined the scene.
    scene.RunFrames(1);
    EXPECT_EQ(early.textObj->GetText(), "Hoje");
}

// A lookup answers a blank key with the blank itself, so writing the result would wipe the text.
// The companion has to leave it untouched.
TEST_F(TranslateTextTest, BlankKeyLeavesTheTextAlone) {
    CreateIn(DeviceLanguage::English, table);
    EXPECT_EQ(Plain("   ").textObj->GetText(), "unset");
}

}  // namespace
}  // namespace halden
