// Skin companion that colours the image on its node, or else its plain text.
#pragma once

#include "engine/Image.h"
#include "engine/Text.h"
#include "shell/UIDataLink.h"

namespace halden {

class UIColor : public UIDataLink {
  public:
    ColorSheet color = ColorSheet::White;
    engine::Image* image = nullptr;
    engine::Text* text = nullptr;

    void OnSkinUI() override;

  protected:
    void Awake() override;
};

}  // namespace halden
