// The node tree of the error pop-up and its placement in the scene.
#include "scene/VellDebugTemplate.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "scene/Palette.h"
#include "scene/SceneContext.h"
#include "scene/UiFactory.h"
#include "widgets/VellDebug.h"

namespace halden {

namespace {

// Makes the error pop-up as a template and the object that holds it. Add stores the template and
// the node for pop-ups in a VellDebug; a run of the template builds a canvas with a card whose tap
// destroys that pop-up's root.
constexpr float kCardWidth = 980;
constexpr float kCardHeight = 900;

}  // namespace

// The context is captured by reference, so it has to outlive the template, while the palette is
// made afresh in each run. Nothing built here takes taps beside the card.
engine::Template<ErrorPopUp> VellDebugTemplate::MakePopUp(const SceneContext& context) {
    return engine::Template<ErrorPopUp>(
        "DebugErrorPopUp", [&context](engine::Node & root) -> auto& {
            const Palette palette(context.theme, context.skin);
            UiFactory::Fill(root);
            root.AddComponent<engine::Canvas>().SetSortingOrder(kSortingOrder);
            auto& popUp = root.AddComponent<ErrorPopUp>();
            engine::Button& card =
                UiFactory::ButtonPanel(root, "DebugErrorCard", engine::Color::White());
            UiFactory::Centred(card.GetNode(), kCardWidth, kCardHeight);
            engine::Image& bar = UiFactory::Panel(card.GetNode(), "Bar", palette.Emergency());
            UiFactory::TopBand(bar.GetNode(), 0, 120);
            UiFactory::Fill(
                UiFactory::Label(bar.GetNode(), "Title", "Error", 48, engine::Color::White())
                    .GetNode());
            engine::Text& text = UiFactory::Label(card.GetNode(), "Description", "", 30,
                                                  palette.Ink(), engine::TextAnchor::UpperLeft);
            // The text starts 30 below the 120-high bar, which leaves it 900 by 710.
            UiFactory::Fill(text.GetNode(), 40, 150, 40, 40);
            popUp.description = &text;
            engine::Node& node = root;
            card.onClick.AddListener([&popUp, &node] { popUp.Destroy(node); });
            return popUp;
        });
}

VellDebug& VellDebugTemplate::Add(engine::Node& parent, engine::Node& menuManager,
                                  const SceneContext& context) {
    // Both fields are set before the node joins its parent. The move passes on ownership, and
    // `debug` still refers to the component.
    auto node = engine::Node::Create(parent.GetScene(), "VellDebug");
    auto& debug = node->AddComponent<VellDebug>();
    debug.PopError = MakePopUp(context);
    debug.MenuManager = &menuManager;
    parent.AddChild(std::move(node));
    return debug;
}

}  // namespace halden
