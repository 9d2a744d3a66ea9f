// The node tree of a warning card: a border in the level's colour along its
// left edge, the kind's icon on a dark tile, and a column with the level's
// name over the sub-region, kind and period. The card's height follows its
// texts, so a long translation wraps instead of being cut.
#include "scene/WeatherWarningPrefabTemplate.h"

#include "engine/Button.h"
#include "engine/HorizontalLayoutGroup.h"
#include "engine/Image.h"
#include "engine/LayoutElement.h"
#include "engine/RichText.h"
#include "engine/Text.h"
#include "engine/VerticalLayoutGroup.h"
#include "scene/Palette.h"
#include "scene/SceneContext.h"
#include "scene/UiFactory.h"

namespace halden {

namespace {

using engine::Node;
using engine::TextAnchor;

// Used twice: as the width of the strip and in the card's left padding, so a wider border pushes
// the content along with it.
constexpr float kBorderWidth = 18;
constexpr float kIconTile = 150;

// Minimum and preferred size get the same value, which leaves the layout no smaller size to fall
// back on. The element is returned so a caller can set more on it.
engine::LayoutElement& Sized(Node& node, float width, float height) {
    auto& element = node.AddComponent<engine::LayoutElement>();
    element.minWidth = element.preferredWidth = width;
    element.minHeight = element.preferredHeight = height;
    return element;
}

void BuildBorder(Node& card, WeatherWarningPrefab& prefab) {
    engine::Image& border = UiFactory::Panel(card, "Border", engine::Color::White());
    border.SetRaycastTarget(false);
    // The border is a child of the node that carries the horizontal layout group. Without this
    // flag it would be placed as the row's first column instead of lying along the card's edge.
    border.GetNode().AddComponent<engine::LayoutElement>().ignoreLayout = true;
    auto& rect = border.GetNode().Rect();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {0, 1};
    rect.pivot = {0, 0.5f};
    // The anchors span the card's full height, so a height delta of 0 keeps the strip as tall as
    // the card however far the texts wrap. The width does not stretch and is exactly 18.
    rect.sizeDelta = {kBorderWidth, 0};
    rect.anchoredPosition = {0, 0};
    prefab.border = &border;
}

void BuildIcon(Node& card, WeatherWarningPrefab& prefab, const Palette& palette) {
    engine::Image& tile = UiFactory::Panel(card, "IconTile", palette.Ink());
    tile.SetRaycastTarget(false);
    Sized(tile.GetNode(), kIconTile, kIconTile);
    engine::Image& icon = UiFactory::Panel(tile.GetNode(), "Icon", engine::Color::White());
    icon.SetPreserveAspect(true);
    icon.SetRaycastTarget(false);
    // An inset of 18 on each side leaves a square of 150 - 36 = 114 for the icon, and preserving
    // the aspect keeps an oblong sprite undistorted inside it.
    UiFactory::Fill(icon.GetNode(), 18, 18, 18, 18);
    prefab.icon = &icon;
}

void BuildTexts(Node& card, WeatherWarningPrefab& prefab, const Palette& palette) {
    Node& column = card.CreateChild("Texts");
    auto& layout = column.AddComponent<engine::VerticalLayoutGroup>();
    layout.spacing = 8;
    layout.childForceExpandHeight = false;
    // The row does not force its children wider, so this flexible width is what lets the column
    // take the space left beside the fixed tile.
    column.AddComponent<engine::LayoutElement>().flexibleWidth = 1;
    engine::Text& level =
        UiFactory::Label(column, "WarningLevel", "", 34, palette.Muted(), TextAnchor::UpperLeft);
    level.SetStyle(engine::FontStyle::Bold);
    prefab.warningLevel = &level;
    prefab.warningDate =
        &UiFactory::RichLabel(column, "WarningDate", 36, palette.Ink(), TextAnchor::UpperLeft);
}

}  // namespace

engine::Template<WeatherWarningPrefab> WeatherWarningPrefabTemplate::Make(
    const SceneContext& context) {
    // The lambda holds the context by reference and the prefab keeps the theme's address, so both
    // must outlive their use here.
    return engine::Template<WeatherWarningPrefab>(
        "WarningCard", [&context](Node& root) -> WeatherWarningPrefab& {
            const Palette palette(context.theme, context.skin);
            root.AddComponent<engine::Image>().SetColor(engine::Color::White());
            auto& layout = root.AddComponent<engine::HorizontalLayoutGroup>();
            // The left padding comes to 18 + 30 = 48, which clears the border, since the layout
            // group does not reserve room for it.
            layout.padding = {kBorderWidth + 30, 30, 26, 26};
            layout.spacing = 30;
            layout.childAlignment = TextAnchor::MiddleLeft;
            layout.childForceExpandWidth = false;
            layout.childForceExpandHeight = false;
            // The prefab component has to exist before the three build steps, because each of them
            // stores pointers to its nodes in it.
            auto& prefab = root.AddComponent<WeatherWarningPrefab>();
            prefab.appImageAndColors = &context.theme;
            BuildBorder(root, prefab);
            // The icon is built before the texts because the row places its children in order of
            // creation.
            BuildIcon(root, prefab, palette);
            BuildTexts(root, prefab, palette);
            root.AddComponent<engine::Button>().onClick.AddListener(
                [&prefab] { prefab.Press_Suggestion(); });
            return prefab;
        });
}

}  // namespace halden
