// A Cairo image surface as the bytes of a PNG file.
#pragma once

#include <cairo.h>

#include <string>

namespace halden::platform {

class PngBytes {
  public:
    // Empty when Cairo cannot encode the surface.
    static std::string Of(cairo_surface_t* surface);
};

}  // namespace halden::platform
