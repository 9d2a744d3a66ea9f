// The skin getters and the one application of the skin at creation.
#include "shell/UIDataLink.h"

namespace halden {
namespace {

template <class Index>
size_t At(Index index) {
    return static_cast<size_t>(index);
}

}  // namespace

std::optional<engine::Sprite> UIDataLink::GetSprite(SpriteSheet sprite) const {
    if (sprite == SpriteSheet::Default || !skinData) {
        return std::nullopt;
    }
    return skinData->spritesheet.at(At(sprite) - 1);
}

engine::Color UIDataLink::GetColor(ColorSheet color) const {
    return skinData ? skinData->colors.at(At(color)) : engine::Color::White();
}

std::optional<SkinFont> UIDataLink::GetFont(FontSheet font) const {
    return skinData ? std::optional(skinData->fonts.at(At(font))) : std::nullopt;
}

std::optional<SkinFont> UIDataLink::GetFontAsset(FontAssetSheet fontAsset) const {
    return skinData ? std::optional(skinData->fontAssets.at(At(fontAsset))) : std::nullopt;
}

int UIDataLink::GetFontSize(FontSizes fontSize) const {
    return skinData ? skinData->fontSizes.at(At(fontSize)) : 0;
}

void UIDataLink::Awake() {
    OnSkinUI();
}

}  // namespace halden
