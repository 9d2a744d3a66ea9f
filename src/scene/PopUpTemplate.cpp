// The node tree of the general pop-up.
#include "scene/PopUpTemplate.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Mask.h"
#include "engine/Text.h"
#include "scene/Linkers.h"
#include "scene/Palette.h"
#include "scene/SceneContext.h"
#include "scene/UiFactory.h"

namespace halden {

namespace {

using engine::Node;
using engine::TextAnchor;

// AddButton measures the button row from the card's far end, so a change of kCardHeight moves the
// buttons but not the icon, photo or message, whose places are fixed numbers.
constexpr float kCardWidth = 920;
constexpr float kCardHeight = 940;
constexpr float kButtonHeight = 140;

// Makes an inactive image that just holds a sprite with its colour. PopUp gets a pointer to it,
// while the picture on view is the separate "Icon" image.
engine::Image& SourceIcon(Node& holder, const char* name, const engine::Sprite& sprite,
                          const engine::Color& color) {
    engine::Image& icon = UiFactory::Panel(holder, name, color);
    icon.SetSprite(sprite);
    icon.GetNode().SetActive(false);
    return icon;
}

// Button and label travel together because PopUp keeps a pointer to each of them.
struct CardButton {
    engine::Button* button;
    engine::Text* label;
};

// Places a button in the bottom row: y is 940 - 140 - 50 = 750, so it ends at 890 and leaves 50
// below. The label starts empty, and its text is set later through the returned pointer.
CardButton AddButton(Node& card, const char* name, float x, float width,
                     const engine::Color& color) {
    engine::Button& button = UiFactory::ButtonPanel(card, name, color);
    UiFactory::Box(button.GetNode(), x, kCardHeight - kButtonHeight - 50, width, kButtonHeight);
    engine::Text& label =
        UiFactory::Label(button.GetNode(), "Label", "", 46, engine::Color::White());
    label.SetStyle(engine::FontStyle::Bold);
    UiFactory::Fill(label.GetNode(), 10, 0, 10, 0);
    return {&button, &label};
}

// Fills the pointers of popUp as it creates the nodes. It has to run before WireButtons, which
// follows the button pointers without a null check.
void BuildCard(Node& root, PopUp& popUp, const Palette& palette) {
    engine::Image& card = UiFactory::Panel(root, "Card", engine::Color::White());
    UiFactory::Centred(card.GetNode(), kCardWidth, kCardHeight);
    Node& node = card.GetNode();

    // The holder is inactive as well as the images in it, so switching on one of them alone would
    // still show nothing.
    Node& sources = node.CreateChild("Icons");
    sources.SetActive(false);
    popUp.correctIcon = &SourceIcon(sources, "Correct", palette.Picture(SpriteSheet::Circle),
                                    palette.Skin(ColorSheet::GreenWarning));
    popUp.informationIcon = &SourceIcon(sources, "Information",
                                        palette.Picture(SpriteSheet::QuestionMark), palette.Main());
    popUp.questionMarkIcon = &SourceIcon(
        sources, "QuestionMark", palette.Picture(SpriteSheet::QuestionMark), palette.Main());
    popUp.warningIcon = &SourceIcon(sources, "Warning", palette.Picture(SpriteSheet::OtherDangers),
                                    palette.Accent());
    popUp.serverErrorIcon = &SourceIcon(
        sources, "ServerError", palette.Picture(SpriteSheet::WarningInternet), palette.Emergency());

    // Centred across the card: (920 - 200) / 2 = 360 on both sides. It ends at 260, ahead of the
    // message at 290.
    popUp.icon = &UiFactory::Panel(node, "Icon", palette.Main());
    popUp.icon->SetPreserveAspect(true);
    UiFactory::Box(popUp.icon->GetNode(), (kCardWidth - 200) / 2, 60, 200, 200);

    // The photo's box, 800 by 420, covers the place of the icon, so a card shows one or the other.
    // The mask cuts the photo to the box, and the page colour fills what its kept aspect leaves
    // free.
    Node& mask = node.CreateChild("PhotoMask");
    mask.AddComponent<engine::Image>().SetColor(palette.Page());
    mask.AddComponent<engine::Mask>();
    UiFactory::Box(mask, 60, 40, kCardWidth - 120, 420);
    popUp.mask = &mask;
    popUp.photo = &UiFactory::Panel(mask, "Photo", engine::Color::White());
    popUp.photo->SetPreserveAspect(true);
    UiFactory::Fill(popUp.photo->GetNode());

    popUp.description =
        &UiFactory::Label(node, "Description", "", 44, palette.Ink(), TextAnchor::MiddleCenter);
    UiFactory::Box(popUp.description->GetNode(), 60, 290, kCardWidth - 120, 400);

    // wide is 800 and half is (800 - 40) / 2 = 380. The centre button spans 60 to 860, the left
    // one 60 to 440 and the right one 480 to 860. They share one row, so the centre button and the
    // pair must not be shown together.
    const float wide = kCardWidth - 120;
    const float half = (wide - 40) / 2;
    CardButton center = AddButton(node, "CenterButton", 60, wide, palette.Main());
    CardButton left = AddButton(node, "LeftButton", 60, half, palette.Muted());
    CardButton right = AddButton(node, "RightButton", 60 + half + 40, half, palette.Main());
    popUp.centerButton = center.button;
    popUp.centerButtonText = center.label;
    popUp.leftButton = left.button;
    popUp.leftButtonText = left.label;
    popUp.rightButton = right.button;
    popUp.rightButtonText = right.label;

    // Two squares of 110, each 20 in from its corner: the right one starts at 920 - 130 = 790 and
    // ends at 900.
    popUp.upperLeftButton = &UiFactory::ButtonPanel(node, "UpperLeftButton", palette.Main());
    UiFactory::Box(popUp.upperLeftButton->GetNode(), 20, 20, 110, 110);
    popUp.upperRightButton = &UiFactory::ButtonPanel(node, "UpperRightButton", palette.Main());
    UiFactory::Box(popUp.upperRightButton->GetNode(), kCardWidth - 130, 20, 110, 110);
    UiFactory::Fill(UiFactory::Icon(popUp.upperLeftButton->GetNode(), "Icon", 0xF465, 70,
                                    engine::Color::White())
                        .GetNode());
    UiFactory::Fill(UiFactory::Icon(popUp.upperRightButton->GetNode(), "Icon", 0xF467, 70,
                                    engine::Color::White())
                        .GetNode());
}

// The listeners hold a reference to the PopUp component, which sits on the root of the same tree
// as the buttons. Closing is wired here once, so code that sets up a card need not add it.
void WireButtons(PopUp& popUp) {
    for (engine::Button* button : {popUp.centerButton, popUp.leftButton, popUp.rightButton}) {
        button->onClick.AddListener([&popUp] { popUp.Close(); });
    }
    popUp.upperLeftButton->onClick.AddListener([&popUp] { popUp.RotateLeft(); });
    popUp.upperRightButton->onClick.AddListener([&popUp] { popUp.RotateRight(); });
}

}  // namespace

// The builder keeps a reference to context and reads it when it runs, so context must outlive the
// template.
engine::Template<PopUp> PopUpTemplate::Make(const SceneContext& context) {
    return engine::Template<PopUp>("PopUp", [&context](Node& root) -> PopUp& {
        const Palette palette(context.theme, context.skin);
        UiFactory::OverlayRoot(root, 0.2f);
        PopUp& popUp = root.AddComponent<PopUp>();
        UiFactory::Overlay(popUp, 0.2f);
        popUp.loadingPopUp = &context.linkers.loadingPop;

        // Created ahead of the card so that the card lies over it. Its button gets no listener
        // here; PopUp reaches it through background.
        engine::Image& veil = UiFactory::Panel(root, "Background", palette.Dim());
        UiFactory::Fill(veil.GetNode());
        popUp.background = &veil.GetNode().AddComponent<engine::Button>();
        BuildCard(root, popUp, palette);
        WireButtons(popUp);
        return popUp;
    });
}

}  // namespace halden
