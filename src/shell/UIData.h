// The skin asset: images, colours, fonts, rich-text fonts and sizes that skin
// companions take by index (SkinSheets). `spritesheet` starts at
// SpriteSheet member 1, since member 0 means no image.
#pragma once

#include <vector>

#include "engine/Color.h"
#include "engine/Sprite.h"
#include "shell/SkinFont.h"

namespace halden {

struct UIData {
    std::vector<engine::Sprite> spritesheet;
    std::vector<engine::Color> colors;
    std::vector<SkinFont> fonts;
    std::vector<SkinFont> fontAssets;
    std::vector<int> fontSizes;
};

}  // namespace halden
