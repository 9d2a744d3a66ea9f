// Skin companion that gives the rich text on its node normal word wrapping,
// a rich-text font, a size and a colour.
#pragma once

#include "engine/RichText.h"
#include "shell/UIDataLink.h"

namespace halden {

class UITextMesh : public UIDataLink {
  public:
    FontAssetSheet fontAsset = FontAssetSheet::Regular;
    FontSizes fontSize = FontSizes::Text;
    ColorSheet color = ColorSheet::Black;
    engine::RichText* text = nullptr;

    void OnSkinUI() override;

  protected:
    void Awake() override;
};

}  // namespace halden
