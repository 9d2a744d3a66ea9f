// The node tree of the loading pop-up.
#include "scene/LoadingPopUpTemplate.h"

#include "engine/Animation.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "scene/Palette.h"
#include "scene/SceneContext.h"
#include "scene/UiFactory.h"
#include "text/TranslateText.h"

namespace halden {

using engine::Node;

// Builds the loading pop-up: a dimming panel over the screen and a white card in the middle with a
// spinner and a translated label. The root is prepared as an overlay before the component is
// added, and the component itself is set up right after it. The spinner is started by the pop-up's
// opening event, not by the builder.
engine::Template<LoadingPopUp> LoadingPopUpTemplate::Make(const SceneContext& context) {
    return engine::Template<LoadingPopUp>("LoadingPopUp", [&context](Node& root) -> LoadingPopUp& {
        const Palette palette(context.theme, context.skin);
        UiFactory::OverlayRoot(root, 0.15f);
        LoadingPopUp& loading = root.AddComponent<LoadingPopUp>();
        UiFactory::Overlay(loading, 0.15f);

        UiFactory::Fill(UiFactory::Panel(root, "Background", palette.Dim()).GetNode());
        engine::Image& card = UiFactory::Panel(root, "Card", engine::Color::White());
        UiFactory::Centred(card.GetNode(), 560, 480);

        engine::Animation& spinner = UiFactory::Spinner(
            card.GetNode(), "Spinner", palette.Picture(SpriteSheet::loading), palette.Main(), 200);
        UiFactory::Centred(spinner.GetNode(), 200, 200, 0, -60);
        // The listener refers to the spinner in the pop-up's own tree, so the two must live
        // equally long.
        loading.onOpenAnimation.Subscribe([&spinner] { spinner.Play("Loading"); });

        engine::Text& label = UiFactory::Label(card.GetNode(), "Label", "", 44, palette.Ink());
        // Measured from the card's centre, the label covers 100 to 200 and the spinner -160 to 40,
        // so they stay 60 apart and within the card's half height of 240.
        UiFactory::Centred(label.GetNode(), 500, 100, 0, 150);
        label.GetNode().AddComponent<TranslateText>().translationTag = "SPLASH_MENU_LOADING";
        return loading;
    });
}

}  // namespace halden
