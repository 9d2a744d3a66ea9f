// Decoding of downloaded pictures.
#include "data/Texture2D.h"

#include <cairo.h>

#include <memory>

#include "platform/PictureDecoder.h"

namespace halden {

namespace {

// Cairo keeps premultiplied native-endian ARGB; a texture keeps straight RGBA.
Texture2D FromSurface(cairo_surface_t* surface) {
    // Finishes pending drawing, so that the pixel memory read below is current.
    cairo_surface_flush(surface);
    Texture2D texture;
    texture.width = cairo_image_surface_get_width(surface);
    texture.height = cairo_image_surface_get_height(surface);
    // Rows lie stride bytes apart, which may be more than width * 4, so each row is found through
    // the stride.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const bool hasAlpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    texture.rgba.reserve(static_cast<size_t>(texture.width) * texture.height * 4);
    for (int y = 0; y < texture.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < texture.width; ++x) {
            const std::uint32_t pixel = row[x];
            // Without an alpha channel the top byte carries no meaning, so the pixel is taken as
            // opaque.
            const unsigned alpha = hasAlpha ? pixel >> 24 : 255;
            // Divides the alpha back out, rounding to nearest: channel 64 at alpha 128 gives
            // (16320 + 64) / 128 = 128. Alpha 0 has no colour to recover and would divide by zero.
            const auto straight = [&](unsigned channel) -> std::uint8_t {
                return alpha == 0 ? 0
                                  : static_cast<std::uint8_t>((channel * 255 + alpha / 2) / alpha);
            };
            texture.rgba.push_back(straight((pixel >> 16) & 0xFF));
            texture.rgba.push_back(straight((pixel >> 8) & 0xFF));
            texture.rgba.push_back(straight(pixel & 0xFF));
            texture.rgba.push_back(static_cast<std::uint8_t>(alpha));
        }
    }
    return texture;
}

// Cairo may call this several times for one picture; closure is the string EncodePng passes in,
// and the pieces are appended in order.
cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// Copies the pixels into a cairo surface and collects its PNG output in a string. An empty result
// means that the surface could not be made or the writing failed. rgba must hold width * height *
// 4 bytes, as the loop indexes it without a check.
std::string Texture2D::EncodePng() const {
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        return {};
    }
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            // Back to cairo's premultiplied native-endian ARGB.
            const std::uint8_t* pixel = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            const unsigned alpha = pixel[3];
            const auto premultiplied = [alpha](unsigned channel) {
                // Adding 127 rounds to nearest: 128 at alpha 128 becomes 64, which FromSurface
                // turns back into 128. Low alphas lose colour: 100 at alpha 1 becomes 0.
                return (channel * alpha + 127) / 255;
            };
            row[x] = (alpha << 24) | (premultiplied(pixel[0]) << 16) |
                     (premultiplied(pixel[1]) << 8) | premultiplied(pixel[2]);
        }
    }
    // The pixels were written behind cairo's back, so it must be told before it reads the surface
    // again.
    cairo_surface_mark_dirty(surface.get());
    std::string png;
    if (cairo_surface_write_to_png_stream(surface.get(), AppendPng, &png) != CAIRO_STATUS_SUCCESS) {
        return {};
    }
    return png;
}

std::optional<Texture2D> Texture2D::Decode(std::string_view bytes) {
    const platform::PictureDecoder::Surface surface = platform::PictureDecoder::Decode(bytes);
    if (!surface) {
        return std::nullopt;
    }
    // The pixels are copied out, so the texture does not depend on the surface afterwards.
    return FromSurface(surface.get());
}

}  // namespace halden
