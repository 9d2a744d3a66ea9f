// The skin: its getters by index and the companions that apply it at creation.
#include "shell/UIDataLink.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "shell/UIColor.h"
#include "shell/UIImageD.h"
#include "shell/UIText.h"
#include "shell/UITextMesh.h"

namespace halden {
namespace {

// These tests check how a skin's entries reach the graphics of a node. Each test fixture owns a
// scene and a small skin, and Create assembles a node from graphics and a companion, hands the
// companion the skin and its settings, and only then attaches the node to the scene. The
// assertions then read the image or text back, or call the getters of the link directly. The
// wrapping test builds its node by hand because it has to change the text before attaching it.
constexpr engine::Color kMain{0.05f, 0.28f, 0.63f, 1};
constexpr engine::Color kSelect{0.96f, 0.49f, 0, 1};

// Every sprite is named after its enum member, so a test can tell by name which entry a getter
// picked.
UIData SmallSkin() {
    UIData skin;
    for (const auto& member : EnumNames<SpriteSheet>::members) {
        if (member.value != SpriteSheet::Default) {
            skin.spritesheet.push_back({std::string(member.name), "art/x.svg", 24, 24});
        }
    }
    // One slot per member, so the enum values can serve as indexes in the two writes below. The
    // black filler differs from both test colours and from the white that stands for no skin.
    skin.colors.assign(std::size(EnumNames<ColorSheet>::members), engine::Color::Black());
    skin.colors[static_cast<size_t>(ColorSheet::MainColor)] = kMain;
    skin.colors[static_cast<size_t>(ColorSheet::SelectColor)] = kSelect;
    skin.fonts = {{"Roboto", engine::FontStyle::Normal}, {"Roboto", engine::FontStyle::Bold}};
    skin.fontAssets = {{"Roboto Condensed", engine::FontStyle::Normal},
                       {"Roboto Condensed", engine::FontStyle::Bold}};
    // Looked up by position: Title is expected to give 46 and Notes 28.
    skin.fontSizes = {46, 36, 28};
    return skin;
}

class UIDataLinkTest : public ::testing::Test {
  protected:
    // A detached node with the given graphics and companion, wired to the
    // skin and then brought to life, as a template does it.
    template <class Companion, class... Graphics>
    Companion& Create(const UIData* skinData, auto configure) {
        auto node = engine::Node::Create(scene, "Skinned");
        (node->AddComponent<Graphics>(), ...);
        Companion& companion = node->AddComponent<Companion>();
        companion.skinData = skinData;
        configure(companion);
        // The companion must have its skin and settings by now, since it applies them when the
        // node joins the scene. The move passes on only the owning pointer, so the returned
        // reference stays valid.
        scene.Root().AddChild(std::move(node));
        return companion;
    }

    engine::Scene scene;
    // Companions keep a pointer to this member, not a copy.
    UIData skin = SmallSkin();
};

TEST_F(UIDataLinkTest, GettersIndexTheSkinByMember) {
    auto& link = Create<UIDataLink>(&skin, [](auto&) {});
    EXPECT_FALSE(link.GetSprite(SpriteSheet::Default));
    EXPECT_EQ(link.GetSprite(SpriteSheet::BackgroundMenus)->name, "BackgroundMenus");
    EXPECT_EQ(link.GetSprite(SpriteSheet::Download)->name, "Download");
    EXPECT_EQ(link.GetColor(ColorSheet::SelectColor), kSelect);
    EXPECT_EQ(link.GetFont(FontSheet::Bold)->style, engine::FontStyle::Bold);
    EXPECT_EQ(link.GetFontAsset(FontAssetSheet::Regular)->family, "Roboto Condensed");
    EXPECT_EQ(link.GetFontSize(FontSizes::Notes), 28);
}

TEST_F(UIDataLinkTest, WithoutSkinGettersGiveNeutralValues) {
    auto& link = Create<UIDataLink>(nullptr, [](auto&) {});
    EXPECT_FALSE(link.GetSprite(SpriteSheet::Circle));
    // Black is asked for and white comes back, which shows that the result is the neutral value
    // and not a looked-up colour.
    EXPECT_EQ(link.GetColor(ColorSheet::Black), engine::Color::White());
    EXPECT_FALSE(link.GetFont(FontSheet::Bold));
    EXPECT_FALSE(link.GetFontAsset(FontAssetSheet::Bold));
    EXPECT_EQ(link.GetFontSize(FontSizes::Title), 0);
}

TEST_F(UIDataLinkTest, ColourGoesToTheImageOnlyWhenBothAreThere) {
    auto& both = Create<UIColor, engine::Image, engine::Text>(
        &skin, [](UIColor& c) { c.color = ColorSheet::MainColor; });
    EXPECT_EQ(both.image->GetColor(), kMain);
    // The companion has found the text too, but the image takes precedence and the text keeps its
    // white.
    EXPECT_EQ(both.text->GetColor(), engine::Color::White());

    // With no image on the node, the same companion colours the text.
    auto& textOnly =
        Create<UIColor, engine::Text>(&skin, [](UIColor& c) { c.color = ColorSheet::SelectColor; });
    EXPECT_EQ(textOnly.text->GetColor(), kSelect);
}

TEST_F(UIDataLinkTest, ImageTakesSpriteAndColour) {
    auto& skinned = Create<UIImageD, engine::Image>(&skin, [](UIImageD& c) {
        c.sprite = SpriteSheet::Reload;
        c.color = ColorSheet::MainColor;
    });
    EXPECT_EQ(skinned.image->GetSprite()->name, "Reload");
    EXPECT_EQ(skinned.image->GetColor(), kMain);

    auto& blank = Create<UIImageD, engine::Image>(
        &skin, [](UIImageD& c) { c.sprite = SpriteSheet::Default; });
    EXPECT_FALSE(blank.image->GetSprite());
}

TEST_F(UIDataLinkTest, TextsTakeFontSizeAndColour) {
    auto& plain = Create<UIText, engine::Text>(&skin, [](UIText& c) {
        c.font = FontSheet::Bold;
        c.fontSize = FontSizes::Title;
        c.color = ColorSheet::MainColor;
    });
    EXPECT_EQ(plain.text->Style(), engine::FontStyle::Bold);
    EXPECT_EQ(plain.text->FontSize(), 46);
    EXPECT_EQ(plain.text->GetColor(), kMain);

    auto& rich = Create<UITextMesh, engine::RichText>(&skin, [](UITextMesh& c) {
        c.fontAsset = FontAssetSheet::Regular;
        c.fontSize = FontSizes::Notes;
        c.color = ColorSheet::SelectColor;
    });
    // The families differ between the two font tables, so "Roboto Condensed" proves that the font
    // assets were used and not the plain fonts.
    EXPECT_EQ(rich.text->FontFamily(), "Roboto Condensed");
    EXPECT_EQ(rich.text->FontSize(), 28);
    EXPECT_EQ(rich.text->GetColor(), kSelect);
}

TEST_F(UIDataLinkTest, RichTextIsSwitchedToWordWrapping) {
    auto node = engine::Node::Create(scene, "Rich");
    auto& text = node->AddComponent<engine::RichText>();
    // Starting from the opposite mode makes sure the final check cannot pass on a default.
    text.SetWrap(engine::TextWrap::Overflow);
    node->AddComponent<UITextMesh>().skinData = &skin;
    scene.Root().AddChild(std::move(node));
    EXPECT_EQ(text.Wrap(), engine::TextWrap::Wrap);
}

TEST_F(UIDataLinkTest, CompanionWithoutItsTargetLeavesTheNodeAlone) {
    // UIText works on a Text, and this node has only an Image, so its target stays null and the
    // image keeps its white.
    auto& image = Create<UIText, engine::Image>(&skin, [](auto&) {});
    EXPECT_EQ(image.text, nullptr);
    EXPECT_EQ(image.GetNode().GetComponent<engine::Image>()->GetColor(), engine::Color::White());
}

}  // namespace
}  // namespace halden
