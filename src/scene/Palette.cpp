// The theme's colours and the skin's pictures, as the templates name them.
#include "scene/Palette.h"

#include <cstddef>

#include "shell/AppImageAndColors.h"
#include "shell/UIData.h"

namespace halden {

engine::Color Palette::Main() const {
    return theme_.mainColor;
}
engine::Color Palette::Accent() const {
    return theme_.selectColor;
}
engine::Color Palette::Emergency() const {
    return Skin(ColorSheet::RedWarning);
}
engine::Color Palette::Page() const {
    return theme_.evenMapLine;
}
engine::Color Palette::Ink() const {
    return {0.11f, 0.13f, 0.17f, 1};
}
engine::Color Palette::Muted() const {
    return Skin(ColorSheet::Grey);
}
engine::Color Palette::Dim() const {
    return {0, 0, 0, 0.55f};
}

engine::Color Palette::Skin(ColorSheet color) const {
    const auto index = static_cast<std::size_t>(color);
    return index < skin_.colors.size() ? skin_.colors[index] : engine::Color::White();
}

engine::Sprite Palette::Picture(SpriteSheet sprite) const {
    // The sheet's first member means "no image"; the table starts at the second.
    const auto index = static_cast<std::size_t>(sprite) - 1;
    return index < skin_.spritesheet.size() ? skin_.spritesheet[index] : engine::Sprite{};
}

}  // namespace halden
