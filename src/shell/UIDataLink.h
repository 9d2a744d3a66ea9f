// Base of the skin companions: a component that, once at creation, gives a
// text or image on its node the font, size, colour or image the skin asset
// holds for its indexes.
#pragma once

#include <optional>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Sprite.h"
#include "shell/SkinFont.h"
#include "shell/SkinSheets.h"
#include "shell/UIData.h"

namespace halden {

class UIDataLink : public engine::Component {
  public:
    const UIData* skinData = nullptr;

    // No image for SpriteSheet::Default. Without a skin: white, no font, 0.
    std::optional<engine::Sprite> GetSprite(SpriteSheet sprite) const;
    engine::Color GetColor(ColorSheet color) const;
    std::optional<SkinFont> GetFont(FontSheet font) const;
    std::optional<SkinFont> GetFontAsset(FontAssetSheet fontAsset) const;
    int GetFontSize(FontSizes fontSize) const;

    virtual void OnSkinUI() {}

  protected:
    void Awake() override;
};

}  // namespace halden
