// The shared parts of list rows.
#include "scene/ListRows.h"

#include "engine/Image.h"
#include "engine/LayoutElement.h"
#include "engine/VerticalLayoutGroup.h"
#include "scene/Palette.h"
#include "scene/UiFactory.h"

namespace halden {

engine::Image& ListRows::Background(engine::Node& root, const Palette& palette) {
    engine::Image& image = root.AddComponent<engine::Image>();
    image.SetColor(palette.Page());
    return image;
}

void ListRows::Column(engine::Node& root, engine::RectOffset padding, float spacing) {
    auto& layout = root.AddComponent<engine::VerticalLayoutGroup>();
    layout.padding = padding;
    layout.spacing = spacing;
    layout.childForceExpandHeight = false;
}

void ListRows::Arrow(engine::Node& root, const Palette& palette) {
    engine::Image& arrow =
        UiFactory::Picture(root, "Arrow", palette.Picture(SpriteSheet::FrontArrow), palette.Main());
    arrow.GetNode().AddComponent<engine::LayoutElement>().ignoreLayout = true;
    auto& rect = arrow.GetNode().Rect();
    rect.anchorMin = {1, 0.5f};
    rect.anchorMax = {1, 0.5f};
    rect.pivot = {1, 0.5f};
    rect.sizeDelta = {70, 70};
    rect.anchoredPosition = {-25, 0};
}

}  // namespace halden
