// The node tree of the occurrences screen.
#include "scene/OccasionMenuTemplate.h"

#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Text.h"
#include "map/EventPrefab.h"
#include "map/FilterPrefab.h"
#include "scene/EventPrefabTemplate.h"
#include "scene/FilterPrefabTemplate.h"
#include "scene/MainScreenFrame.h"
#include "scene/MapTemplate.h"
#include "scene/Palette.h"
#include "scene/SceneContext.h"
#include "scene/SelectDestinationMenuTemplate.h"
#include "scene/UiFactory.h"
#include "screens/VellNativeShare.h"
#include "shell/AppImageAndColors.h"
#include "text/TranslateText.h"
#include "widgets/ListView.h"

namespace halden {

namespace {

using engine::Node;
using engine::TextAnchor;

constexpr float kToolButton = 110;
constexpr float kToolGap = 10;
constexpr float kMargin = 30;

// A panel over the map that fades in and out by the two clips named, and
// catches touches only while it shows. `shown` and `hiding`, when given, are
// clip events raised once the panel is fully shown and as it starts to hide.
// Once hidden the panel is switched off, so that the frames drawn under it
// neither lay out nor walk its nodes; the screen switches it on to show it.
struct Panel {
    Node* node;
    engine::Animation* clips;
    engine::CanvasGroup* group;
};

struct Fades {
    const char* show;
    const char* hide;
    const char* shown = nullptr;
    const char* hiding = nullptr;
};

Panel FadingPanel(Node& area, const char* name, const engine::Color& color, const Fades& fades) {
    Node& node = UiFactory::Panel(area, name, color).GetNode();
    auto& group = node.AddComponent<engine::CanvasGroup>();
    group.SetAlpha(0);
    group.SetInteractable(false);
    group.SetBlocksRaycasts(false);
    auto& clips = node.AddComponent<engine::Animation>();
    constexpr float kFade = OccasionMenuTemplate::kPanelFade;
    engine::AnimationClip show = UiFactory::FadeWithTouch(fades.show, 0, 1, kFade);
    engine::AnimationClip hide = UiFactory::FadeWithTouch(fades.hide, 1, 0, kFade);
    if (fades.shown) {
        show.AddEvent(kFade, fades.shown);
    }
    if (fades.hiding) {
        hide.AddEvent(0, fades.hiding);
    }
    hide.AddEvent(kFade, "PanelHidden");
    clips.AddClip(show);
    clips.AddClip(hide);
    clips.AddEventHandler("PanelHidden", [&node] { node.SetActive(false); });
    node.SetActive(false);
    return {&node, &clips, &group};
}

engine::Text& TranslatedLabel(Node& parent, const char* name, const char* key, int size,
                              const engine::Color& color, TextAnchor alignment) {
    engine::Text& label = UiFactory::Label(parent, name, "", size, color, alignment);
    label.GetNode().AddComponent<TranslateText>().translationTag = key;
    return label;
}

void BuildSearch(Node& bar, OccasionMenu& screen, const Palette& palette,
                 const SceneContext& context, float width) {
    Node& field = UiFactory::Panel(bar, "EventSearch", context.theme.oddLine).GetNode();
    UiFactory::Box(field, kMargin, (OccasionMenuTemplate::kToolbarHeight - kToolButton) / 2, width,
                   kToolButton);
    engine::Text& glass = UiFactory::Icon(field, "Icon", 0xF349, 56, palette.Muted());
    UiFactory::Box(glass.GetNode(), 15, 0, 70, kToolButton);
    auto& input = field.AddComponent<engine::InputField>();
    input.textComponent =
        &UiFactory::Label(field, "Text", "", 36, palette.Ink(), TextAnchor::MiddleLeft);
    input.placeholder = &TranslatedLabel(field, "Placeholder", "OCCASION_MENU_SEARCH", 32,
                                         palette.Muted(), TextAnchor::MiddleLeft);
    // What is typed scrolls on one line; the hint may take two, as a
    // longer language needs beside the tool buttons.
    input.textComponent->SetWrap(engine::TextWrap::Overflow);
    for (engine::Text* text : {input.textComponent, input.placeholder}) {
        UiFactory::Fill(text->GetNode(), 95, 0, 20, 0);
    }
    input.onValueChanged.AddListener(
        [&screen](const std::string&) { screen.Check_EventsFiltered(); });
    screen.eventSearchInput = &input;
}

// Side by side, each touch area a whole finger's; the faces keep their size,
// the touch areas between them the gaps.
UiFactory::PaddedButton ToolButton(Node& bar, const char* name, int slot, const Palette& palette) {
    const UiFactory::PaddedButton padded =
        UiFactory::Padded(bar, name, palette.Main(), kToolButton, kToolButton);
    const float x = 1080 - kMargin - (4 - slot) * UiFactory::kMinTouch;
    UiFactory::Box(padded.button.GetNode(), x,
                   (OccasionMenuTemplate::kToolbarHeight - UiFactory::kMinTouch) / 2,
                   UiFactory::kMinTouch, UiFactory::kMinTouch);
    return padded;
}

engine::Button& GlyphFace(const UiFactory::PaddedButton& padded, char32_t glyph) {
    UiFactory::Fill(
        UiFactory::Icon(padded.face.GetNode(), "Icon", glyph, 64, engine::Color::White())
            .GetNode());
    return padded.button;
}

void BuildToolbar(Node& area, OccasionMenu& screen, const Palette& palette,
                  const SceneContext& context) {
    Node& bar = UiFactory::Panel(area, "Toolbar", palette.Page()).GetNode();
    UiFactory::TopBand(bar, 0, OccasionMenuTemplate::kToolbarHeight);
    const float searchWidth = 1080 - 2 * kMargin - 4 * UiFactory::kMinTouch - kToolGap;
    BuildSearch(bar, screen, palette, context, searchWidth);

    engine::Button& list = GlyphFace(ToolButton(bar, "ListButton", 0, palette), 0xF279);
    list.onClick.AddListener([&screen] { screen.Press_SetList(); });
    engine::Button& filter = GlyphFace(ToolButton(bar, "FilterButton", 1, palette), 0xF232);
    filter.onClick.AddListener([&screen] { screen.Press_OpenCloseFilter(); });
    const UiFactory::PaddedButton mapTypeButton = ToolButton(bar, "MapTypeButton", 2, palette);
    engine::Button& mapType = mapTypeButton.button;
    engine::Image& icon =
        UiFactory::Panel(mapTypeButton.face.GetNode(), "Icon", engine::Color::White());
    icon.SetPreserveAspect(true);
    icon.SetRaycastTarget(false);
    UiFactory::Fill(icon.GetNode(), 15, 15, 15, 15);
    screen.iconMap = &icon;
    mapType.onClick.AddListener([&screen] { screen.Press_MapType(); });
    engine::Button& share = GlyphFace(ToolButton(bar, "ShareButton", 3, palette), 0xF497);
    share.onClick.AddListener([&screen] { screen.Press_Share(); });
}

// The list's own background, the page's colour, covers its whole box: the
// find-place button under it must not show through the gaps between cards,
// and the map fades out beneath it as it fades in.
void BuildList(Node& area, OccasionMenu& screen, const Palette& palette) {
    const Panel panel = FadingPanel(area, "EventsList", palette.Page(),
                                    {"ShowNoEvent", "HideNoEvent", "CoverMap", "UncoverMap"});
    UiFactory::Fill(*panel.node, 0, OccasionMenuTemplate::kToolbarHeight, 0, 0);
    engine::Text& note = TranslatedLabel(*panel.node, "NoEvents", "OCCASION_MENU_NOEVENTS", 38,
                                         palette.Muted(), TextAnchor::MiddleCenter);
    UiFactory::Fill(note.GetNode(), kMargin, 0, kMargin, 0);
    Node& cards = panel.node->CreateChild("EventsPanel");
    UiFactory::Fill(cards);
    cards.SetActive(false);
    ListView& list = ListView::Build(cards, "Cards", 20, {kMargin, kMargin, 20, 20});
    screen.noEventsObject = &cards;
    screen.noEventsNote = &note.GetNode();
    screen.eventsContent = &list;
    // The map stops being drawn once the list covers it, and comes back as
    // soon as the list starts to fade.
    panel.clips->AddEventHandler("CoverMap", [&screen] { screen.SetMapCovered(true); });
    panel.clips->AddEventHandler("UncoverMap", [&screen] { screen.SetMapCovered(false); });
    screen.eventsListAnimation = panel.clips;
    screen.eventsListCanvasGroup = panel.group;
}

void BuildDetail(Node& area, OccasionMenu& screen, const SceneContext& context) {
    const Panel panel =
        FadingPanel(area, "EventSelect", engine::Color::Clear(), {"ShowNoEvent", "HideNoEvent"});
    UiFactory::BottomBand(*panel.node, 20, OccasionMenuTemplate::kDetailHeight, 20);
    EventPrefab& card = EventPrefabTemplate::BuildDetail(*panel.node, context);
    UiFactory::Fill(card.GetNode());
    const UiFactory::PaddedButton padded = UiFactory::Padded(
        *panel.node, "CloseDetailButton", engine::Color::Clear(), kToolButton, kToolButton);
    engine::Button& close = GlyphFace(padded, 0xF156);
    // The touch area grows past the card's corner, the cross stays put.
    const float overhang = (UiFactory::kMinTouch - kToolButton) / 2;
    auto& rect = close.GetNode().Rect();
    rect.anchorMin = {1, 1};
    rect.anchorMax = {1, 1};
    rect.pivot = {1, 1};
    rect.sizeDelta = {UiFactory::kMinTouch, UiFactory::kMinTouch};
    rect.anchoredPosition = {overhang, overhang};
    close.onClick.AddListener([&screen] { screen.Close_SelectEvent(); });
    screen.eventPrefabSelect = &card;
    screen.eventSelectAnimation = panel.clips;
    screen.eventSelectCanvasGroup = panel.group;
}

void BuildFilters(Node& area, OccasionMenu& screen, const Palette& palette) {
    const Panel panel =
        FadingPanel(area, "EventsFilter", engine::Color::White(), {"ShowFilters", "HideFilters"});
    UiFactory::Fill(*panel.node, 20, OccasionMenuTemplate::kToolbarHeight, 20, 20);
    engine::Text& title = TranslatedLabel(*panel.node, "Title", "OCCASION_MENU_FILTERS", 40,
                                          palette.Main(), TextAnchor::MiddleLeft);
    title.SetStyle(engine::FontStyle::Bold);
    UiFactory::TopBand(title.GetNode(), 0, 100, kMargin);
    ListView& rows = ListView::Build(*panel.node, "FilterRows", 0, {});
    UiFactory::Fill(rows.GetNode(), 0, 100, 0, 0);
    screen.eventsFilterContent = &rows;
    screen.eventsFilterAnimation = panel.clips;
    screen.eventsFilterCanvasGroup = panel.group;
}

}  // namespace

engine::Template<OccasionMenu> OccasionMenuTemplate::Make(const SceneContext& context) {
    return engine::Template<OccasionMenu>("OccasionMenu", [&context](Node& root) -> OccasionMenu& {
        const Palette palette(context.theme, context.skin);
        root.AddComponent<engine::Canvas>();
        OccasionMenu& screen = root.AddComponent<OccasionMenu>();
        // Main screens replace the stack: each carries its own header and footer.
        screen.resetMenuStackOnStart = true;
        screen.appSavedData = &context.appSavedData;
        screen.sessionData = &context.sessionData;
        Node& area = MainScreenFrame::Build(root, screen, context);

        Node& map = UiFactory::Panel(area, "MapArea", palette.Page()).GetNode();
        UiFactory::Fill(map, 0, kToolbarHeight, 0, 0);
        screen.mapParent = &map;
        BuildToolbar(area, screen, palette, context);
        SelectDestinationMenuTemplate::AddFindPlaceButton(area, screen, kToolbarHeight, context);
        BuildList(area, screen, palette);
        BuildDetail(area, screen, context);
        BuildFilters(area, screen, palette);
        screen.eventPrefab = EventPrefabTemplate::Make(context);
        screen.filterPrefab = FilterPrefabTemplate::Make(context);
        screen.mapPrefab = MapTemplate::Make(context);
        screen.shareScreen = [] {
            if (VellNativeShare* share = VellNativeShare::Instance.Get()) {
                share->Share_ScreenShoot();
            }
        };
        MainScreenFrame::Finish(root, screen, context);
        return screen;
    });
}

}  // namespace halden
