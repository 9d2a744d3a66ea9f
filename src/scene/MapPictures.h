// The map artwork in solid colours. Each white picture of assets/art/map/
// is written once per colour into the cache folder with its fill in that
// colour (by the picture files' writer thread, so building a screen never
// waits for the disk), so a screen shows a coloured area as a plain picture: a picture
// tinted when it is drawn costs the renderer several passes over its pixels
// at every frame, and the map's areas fill most of the screen's width.
#pragma once

#include <string>

#include "engine/Color.h"
#include "engine/Sprite.h"

namespace halden {

class MapPictures {
  public:
    // A part of the artwork's canvas, in its units from the top left.
    struct Part {
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;
    };

    // The part `part` of the picture at `relative` (under assets/) in
    // `color`, whose alpha becomes the fill's opacity. Drawing only the part
    // an area covers keeps the renderer from compositing the empty canvas.
    static engine::Sprite Coloured(const std::string& relative, const engine::Color& color,
                                   const Part& part);
    // "RRGGBBAA", as the coloured pictures are named.
    static std::string Hex(const engine::Color& color);
};

}  // namespace halden
