// Turns the bytes of a raster tile (PNG or JPEG) into a Cairo image surface,
// through the bounded picture decoder. Safe to call from any thread; a tile
// larger than kMaxSide a side is refused.
#pragma once

#include <cairo.h>

#include <memory>
#include <string_view>

namespace halden::platform {

using TileSurface = std::shared_ptr<cairo_surface_t>;

class TileDecoder {
  public:
    static constexpr int kMaxSide = 1024;

    // Null when the bytes are not a picture that decodes.
    static TileSurface Decode(std::string_view bytes);
};

}  // namespace halden::platform
