// The node trees of the occurrence card and of the detail card.
#include "scene/EventPrefabTemplate.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/LayoutElement.h"
#include "engine/Text.h"
#include "engine/VerticalLayoutGroup.h"
#include "scene/Palette.h"
#include "scene/SceneContext.h"
#include "scene/UiFactory.h"
#include "shell/AppImageAndColors.h"

namespace halden {

namespace {

using engine::Node;
using engine::TextAnchor;

// Builds the occurrence card in two forms: a list row that grows with its texts, and a detail card
// of fixed layout whose place its parent decides. Both begin with Furnish, which adds the
// component, links it to the shared app data and sets the icon at the left. Each form then adds
// its own text lines, stores pointers to them in the card and makes the whole card a button.
constexpr float kIconSize = 110;
constexpr float kIconMargin = 30;
// 30 + 110 + 30 = 170: the texts start one margin to the right of the icon.
constexpr float kTextLeft = kIconMargin * 2 + kIconSize;

EventPrefab& Furnish(Node& root, const SceneContext& context) {
    auto& card = root.AddComponent<EventPrefab>();
    // The card keeps pointers into the context, so the data, theme and session must outlive it.
    card.appSavedData = &context.appSavedData;
    card.appImageAndColors = &context.theme;
    card.sessionData = &context.sessionData;
    card.background = &root.AddComponent<engine::Image>();
    card.background->SetColor(context.theme.mainColor);
    engine::Image& icon = UiFactory::Panel(root, "Icon", engine::Color::White());
    icon.SetPreserveAspect(true);
    icon.SetRaycastTarget(false);
    // Keeps the icon out of the list row's vertical column, which would otherwise stack it above
    // the title.
    icon.GetNode().AddComponent<engine::LayoutElement>().ignoreLayout = true;
    UiFactory::Box(icon.GetNode(), kIconMargin, 24, kIconSize, kIconSize);
    card.icon = &icon;
    return card;
}

engine::Text& Line(Node& root, const char* name, int size, engine::FontStyle style) {
    engine::Text& text =
        UiFactory::Label(root, name, "", size, engine::Color::White(), TextAnchor::UpperLeft);
    text.SetStyle(style);
    return text;
}

}  // namespace

engine::Template<EventPrefab> EventPrefabTemplate::Make(const SceneContext& context) {
    return engine::Template<EventPrefab>("EventCard", [&context](Node& root) -> EventPrefab& {
        EventPrefab& card = Furnish(root, context);
        auto& column = root.AddComponent<engine::VerticalLayoutGroup>();
        column.padding = {kTextLeft, 30, 24, 24};
        column.spacing = 8;
        column.childForceExpandHeight = false;
        // 24 + 110 + 24 = 158: a card with little text still has room for the icon and its
        // margins.
        root.AddComponent<engine::LayoutElement>().minHeight = kIconSize + 48;
        card.eventTitle = &Line(root, "Title", 38, engine::FontStyle::Bold);
        card.eventLocal = &Line(root, "Place", 32, engine::FontStyle::Normal);
        card.eventDuration = &Line(root, "Duration", 30, engine::FontStyle::Normal);
        card.eventResume = &Line(root, "Resume", 30, engine::FontStyle::Normal);
        root.AddComponent<engine::Button>().onClick.AddListener([&card] { card.Press_Event(); });
        return card;
    });
}

EventPrefab& EventPrefabTemplate::BuildDetail(Node& parent, const SceneContext& context) {
    Node& root = parent.CreateChild("DetailCard");
    EventPrefab& card = Furnish(root, context);
    card.eventTitle = &Line(root, "Text", 32, engine::FontStyle::Normal);
    // There is no column here: the text's box is set by insets, 170 at the left to clear the icon
    // and 90 at the right.
    UiFactory::Fill(card.eventTitle->GetNode(), kTextLeft, 24, 90, 24);
    root.AddComponent<engine::Button>().onClick.AddListener([&card] { card.Press_Event(); });
    return card;
}

}  // namespace halden
