// Decoding of raster tiles.
#include "platform/TileDecoder.h"

#include "platform/PictureDecoder.h"

namespace halden::platform {

// Measures the picture before decoding it, so a side of 1025 is refused without the cost of a full
// decode, then hands the surface to a shared pointer that destroys it with its last copy.
TileSurface TileDecoder::Decode(std::string_view bytes) {
    const auto size = PictureDecoder::Measure(bytes);
    if (!size || size->width > kMaxSide || size->height > kMaxSide) {
        return nullptr;
    }
    PictureDecoder::Surface surface = PictureDecoder::Decode(bytes);
    if (!surface) {
        return nullptr;
    }
    return TileSurface(surface.release(), &cairo_surface_destroy);
}

}  // namespace halden::platform
