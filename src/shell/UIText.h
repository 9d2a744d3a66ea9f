// Skin companion that gives the plain text on its node a font, a size and a
// colour.
#pragma once

#include "engine/Text.h"
#include "shell/UIDataLink.h"

namespace halden {

class UIText : public UIDataLink {
  public:
    FontSheet font = FontSheet::Regular;
    FontSizes fontSize = FontSizes::Text;
    ColorSheet color = ColorSheet::Black;
    engine::Text* text = nullptr;

    void OnSkinUI() override;

    // Puts a skin font, size and colour on a text; no font keeps its own.
    static void Apply(engine::Text& target, const std::optional<SkinFont>& font, int size,
                      const engine::Color& color);

  protected:
    void Awake() override;
};

}  // namespace halden
