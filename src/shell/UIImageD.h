// Skin companion that gives the image on its node a sprite and a colour.
#pragma once

#include "engine/Image.h"
#include "shell/UIDataLink.h"

namespace halden {

class UIImageD : public UIDataLink {
  public:
    SpriteSheet sprite = SpriteSheet::Default;
    ColorSheet color = ColorSheet::White;
    engine::Image* image = nullptr;

    void OnSkinUI() override;

  protected:
    void Awake() override;
};

}  // namespace halden
