// The app's colours and pictures as the templates use them, taken from the
// theme and the skin so that one theme file restyles every screen.
#pragma once

#include "engine/Color.h"
#include "engine/Sprite.h"
#include "shell/SkinSheets.h"

namespace halden {

class AppImageAndColors;
struct UIData;

class Palette {
  public:
    Palette(const AppImageAndColors& theme, const UIData& skin) : theme_(theme), skin_(skin) {}

    engine::Color Main() const;    // the service's blue: bars, titles
    engine::Color Accent() const;  // selection, highlights
    engine::Color Emergency() const;
    engine::Color Page() const;  // behind a screen's content
    engine::Color Ink() const;   // body text
    engine::Color Muted() const;
    engine::Color Dim() const;  // the veil behind a pop-up

    engine::Color Skin(ColorSheet color) const;
    engine::Sprite Picture(SpriteSheet sprite) const;

  private:
    const AppImageAndColors& theme_;
    const UIData& skin_;
};

}  // namespace halden
