// Turns the bytes of a raster tile (PNG or JPEG) into a Cairo image surface.
// Safe to call from any thread; pictures larger than kMaxSide a side are
// refused before their pixels are allocated.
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

  private:
    static TileSurface DecodePng(std::string_view bytes);
    static TileSurface DecodeJpeg(std::string_view bytes);
};

}  // namespace halden::platform
