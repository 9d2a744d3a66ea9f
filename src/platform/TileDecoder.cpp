// Decoding of raster tiles through libpng and libturbojpeg.
#include "platform/TileDecoder.h"

#include <png.h>
#include <turbojpeg.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace halden::platform {

namespace {

TileSurface Adopt(cairo_surface_t* surface) {
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return TileSurface(surface, &cairo_surface_destroy);
}

bool Acceptable(long long width, long long height) {
    return width > 0 && height > 0 && width <= TileDecoder::kMaxSide &&
           height <= TileDecoder::kMaxSide;
}

// Cairo keeps premultiplied alpha in native-endian 32-bit words.
void ToCairoPixels(cairo_surface_t* surface, const std::uint8_t* rgba, int width, int height) {
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        const std::uint8_t* in = rgba + static_cast<std::ptrdiff_t>(y) * width * 4;
        for (int x = 0; x < width; ++x, in += 4) {
            const std::uint32_t a = in[3];
            const auto scale = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (scale(in[0]) << 16) | (scale(in[1]) << 8) | scale(in[2]);
        }
    }
    cairo_surface_mark_dirty(surface);
}

struct TurboHandle {
    tjhandle handle = tjInitDecompress();
    ~TurboHandle() {
        if (handle) {
            tjDestroy(handle);
        }
    }
};

}  // namespace

TileSurface TileDecoder::Decode(std::string_view bytes) {
    static constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G'};
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), kPngSignature, 4) == 0) {
        return DecodePng(bytes);
    }
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xD8) {
        return DecodeJpeg(bytes);
    }
    return nullptr;
}

TileSurface TileDecoder::DecodePng(std::string_view bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        return nullptr;
    }
    if (!Acceptable(image.width, image.height)) {
        png_image_free(&image);
        return nullptr;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return nullptr;
    }
    const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
    TileSurface surface = Adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (surface) {
        ToCairoPixels(surface.get(), rgba.data(), width, height);
    }
    return surface;
}

TileSurface TileDecoder::DecodeJpeg(std::string_view bytes) {
    TurboHandle decoder;
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (!decoder.handle ||
        tjDecompressHeader3(decoder.handle, data, bytes.size(), &width, &height, &subsampling,
                            &colourspace) != 0 ||
        !Acceptable(width, height)) {
        return nullptr;
    }
    TileSurface surface = Adopt(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    if (!surface) {
        return nullptr;
    }
    cairo_surface_flush(surface.get());
    if (tjDecompress2(decoder.handle, data, bytes.size(),
                      cairo_image_surface_get_data(surface.get()), width,
                      cairo_image_surface_get_stride(surface.get()), height, TJPF_BGRX, 0) != 0) {
        return nullptr;
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

}  // namespace halden::platform
