// The shared parts of list rows.
#include "scene/ListRows.h"

#include "engine/Image.h"
#include "engine/LayoutElement.h"
#include "engine/VerticalLayoutGroup.h"
#include "scene/Palette.h"
#include "scene/UiFactory.h"

namespace halden {

// Provides the parts that list rows share: a background image, a column layout and icons pinned to
// one end of the row. The arrow is a right-hand SideIcon with a fixed picture, colour and inset.
engine::Image& ListRows::Background(engine::Node& root, const Palette& palette) {
    engine::Image& image = root.AddComponent<engine::Image>();
    image.SetColor(palette.Page());
    return image;
}

void ListRows::Column(engine::Node& root, engine::RectOffset padding, float spacing) {
    auto& layout = root.AddComponent<engine::VerticalLayoutGroup>();
    layout.padding = padding;
    layout.spacing = spacing;
    // Spare height is not shared out among the children, so they keep the height they need.
    layout.childForceExpandHeight = false;
}

void ListRows::Arrow(engine::Node& root, const Palette& palette) {
    // With an inset of 25 and a size of 70 the arrow ends 95 from the right edge, within the 110
    // of kArrowWidth that rows keep free of text.
    SideIcon(root, "Arrow", palette.Picture(SpriteSheet::FrontArrow), palette.Main(), Side::Right,
             25);
}

engine::Image& ListRows::SideIcon(engine::Node& root, const std::string& name,
                                  const engine::Sprite& sprite, const engine::Color& color,
                                  Side side, float inset) {
    engine::Image& icon = UiFactory::Picture(root, name, sprite, color);
    icon.GetNode().AddComponent<engine::LayoutElement>().ignoreLayout = true;
    const float x = side == Side::Left ? 0.0f : 1.0f;
    auto& rect = icon.GetNode().Rect();
    rect.anchorMin = {x, 0.5f};
    rect.anchorMax = {x, 0.5f};
    rect.pivot = {x, 0.5f};
    rect.sizeDelta = {kIconSize, kIconSize};
    // Anchor and pivot share the same end, so the inset must point inwards: positive from the
    // left, negative from the right.
    rect.anchoredPosition = {side == Side::Left ? inset : -inset, 0};
    return icon;
}

}  // namespace halden
