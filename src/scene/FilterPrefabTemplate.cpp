// The node tree of a filter row.
#include "scene/FilterPrefabTemplate.h"

#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/LayoutElement.h"
#include "engine/Text.h"
#include "scene/Palette.h"
#include "scene/SceneContext.h"
#include "scene/UiFactory.h"

namespace halden {

namespace {

using engine::Node;

// Builds one row of the occurrence filter: an icon, a name and a selection box, with the whole row
// acting as a button. BuildSelectBox layers the box from a border, a white inside and a mark that
// starts transparent, and hands the row the mark's group and fade clips so that it can show the
// selection. Make sets up the row's data and layout first, because the box stores its parts in the
// row.
constexpr float kBox = 64;
constexpr float kBoxMargin = 40;
constexpr float kMarkFade = 0.15f;

void BuildSelectBox(Node& root, FilterPrefab& row, const Palette& palette) {
    engine::Image& box = UiFactory::Panel(root, "SelectBox", palette.Muted());
    box.SetRaycastTarget(false);
    auto& rect = box.GetNode().Rect();
    // Anchors and pivot all lie on the middle of the row's right edge, so the box keeps its 40
    // margin whatever the row's width.
    rect.anchorMin = {1, 0.5f};
    rect.anchorMax = {1, 0.5f};
    rect.pivot = {1, 0.5f};
    rect.sizeDelta = {kBox, kBox};
    rect.anchoredPosition = {-kBoxMargin, 0};
    engine::Image& inside = UiFactory::Panel(box.GetNode(), "Inside", engine::Color::White());
    inside.SetRaycastTarget(false);
    // An inset of 5 on each side leaves a 54 wide white square, and the muted panel behind it
    // shows as the border.
    UiFactory::Fill(inside.GetNode(), 5, 5, 5, 5);
    Node& mark = box.GetNode().CreateChild("Mark");
    UiFactory::Fill(mark);
    auto& group = mark.AddComponent<engine::CanvasGroup>();
    // A new row starts unmarked; the two clips below fade this alpha in and out.
    group.SetAlpha(0);
    engine::Image& fill = UiFactory::Panel(mark, "Fill", palette.Accent());
    fill.SetRaycastTarget(false);
    UiFactory::Fill(fill.GetNode());
    UiFactory::Fill(UiFactory::Icon(mark, "Check", 0xF12C, 52, engine::Color::White()).GetNode());
    auto& clips = mark.AddComponent<engine::Animation>();
    clips.AddClip(UiFactory::Fade("ShowNoEvent", 0, 1, kMarkFade));
    clips.AddClip(UiFactory::Fade("HideNoEvent", 1, 0, kMarkFade));
    row.selectFilterBox = &box.GetNode();
    row.canvasFilter = &group;
    row.animationFilter = &clips;
}

}  // namespace

engine::Template<FilterPrefab> FilterPrefabTemplate::Make(const SceneContext& context) {
    return engine::Template<FilterPrefab>("FilterRow", [&context](Node& root) -> FilterPrefab& {
        const Palette palette(context.theme, context.skin);
        auto& row = root.AddComponent<FilterPrefab>();
        row.appSavedData = &context.appSavedData;
        row.appImageAndColors = &context.theme;
        row.sessionData = &context.sessionData;
        row.background = &root.AddComponent<engine::Image>();
        auto& size = root.AddComponent<engine::LayoutElement>();
        size.minHeight = kRowHeight;
        size.preferredHeight = kRowHeight;
        // The kinds' pictures are white for the cards; on the light rows they
        // take the service's colour.
        engine::Image& icon = UiFactory::Panel(root, "Icon", palette.Main());
        icon.SetPreserveAspect(true);
        icon.SetRaycastTarget(false);
        // (126 - 80) / 2 = 23 above and below centres the icon in the row's height.
        UiFactory::Box(icon.GetNode(), 30, (kRowHeight - 80) / 2, 80, 80);
        row.iconFilter = &icon;
        row.nameFilter =
            &UiFactory::Label(root, "Name", "", 34, palette.Ink(), engine::TextAnchor::MiddleLeft);
        // The name starts 30 after the icon, which ends at 110, and stops 2 * 40 + 64 = 144 from
        // the right edge, 40 short of the box.
        UiFactory::Fill(row.nameFilter->GetNode(), 140, 0, kBoxMargin * 2 + kBox, 0);
        BuildSelectBox(root, row, palette);
        root.AddComponent<engine::Button>().onClick.AddListener([&row] { row.Press_Filter(); });
        return row;
    });
}

}  // namespace halden
