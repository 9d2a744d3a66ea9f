// A Cairo image surface as PNG bytes.
#include "platform/PngBytes.h"

namespace halden::platform {

// Cairo hands the PNG over piece by piece, and the lambda appends each piece to the string passed
// as its closure.
std::string PngBytes::Of(cairo_surface_t* surface) {
    std::string png;
    const cairo_status_t status = cairo_surface_write_to_png_stream(
        surface,
        [](void* out, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    // A partly written PNG is dropped, so failure yields an empty string.
    return status == CAIRO_STATUS_SUCCESS ? png : std::string();
}

}  // namespace halden::platform
