// A graphic that paints itself with Cairo (a tile map, a chart): the renderer
// hands it its rectangle, origin at the top left and y downwards in reference
// units, and the picture cache, so painted pictures share the sprites'
// artwork. Its revision changes whenever its picture would, so an idle
// screen is not redrawn.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "engine/Graphic.h"

namespace halden::engine {

class SpriteCache;

class PaintedGraphic : public Graphic {
  public:
    virtual void Paint(cairo_t* cr, double width, double height, float alpha,
                       SpriteCache& sprites) = 0;
    virtual std::uint64_t Revision() const = 0;

  protected:
    PaintedGraphic() = default;
};

}  // namespace halden::engine
