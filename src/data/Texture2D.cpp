// Decoding of downloaded pictures.
#include "data/Texture2D.h"

#include <cairo.h>
#include <turbojpeg.h>

#include <cstring>
#include <memory>

namespace halden {

namespace {

constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct PngSource {
    std::string_view bytes;
    size_t offset = 0;
};

cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
    auto& source = *static_cast<PngSource*>(closure);
    if (source.bytes.size() - source.offset < length) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::memcpy(data, source.bytes.data() + source.offset, length);
    source.offset += length;
    return CAIRO_STATUS_SUCCESS;
}

// The PNG header's size, read before cairo allocates the pixels.
bool PngSizeAllowed(std::string_view bytes) {
    if (bytes.size() < 24) {
        return false;
    }
    const auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const long long width = (at(16) << 24) | (at(17) << 16) | (at(18) << 8) | at(19);
    const long long height = (at(20) << 24) | (at(21) << 16) | (at(22) << 8) | at(23);
    return width > 0 && height > 0 && width * height <= Texture2D::kMaxPixels;
}

std::optional<Texture2D> DecodePng(std::string_view bytes) {
    if (!PngSizeAllowed(bytes)) {
        return std::nullopt;
    }
    PngSource source{bytes};
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create_from_png_stream(ReadPng, &source), cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        return std::nullopt;
    }
    cairo_surface_flush(surface.get());
    Texture2D texture;
    texture.width = cairo_image_surface_get_width(surface.get());
    texture.height = cairo_image_surface_get_height(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const bool hasAlpha = cairo_image_surface_get_format(surface.get()) == CAIRO_FORMAT_ARGB32;
    texture.rgba.reserve(static_cast<size_t>(texture.width) * texture.height * 4);
    for (int y = 0; y < texture.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < texture.width; ++x) {
            // Cairo keeps premultiplied native-endian ARGB; we keep straight RGBA.
            const std::uint32_t pixel = row[x];
            const unsigned alpha = hasAlpha ? pixel >> 24 : 255;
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

std::optional<Texture2D> DecodeJpeg(std::string_view bytes) {
    const std::unique_ptr<void, decltype(&tjDestroy)> decoder(tjInitDecompress(), tjDestroy);
    if (!decoder) {
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    if (tjDecompressHeader3(decoder.get(), data, bytes.size(), &width, &height, &subsampling,
                            &colorspace) != 0 ||
        width <= 0 || height <= 0 ||
        static_cast<long long>(width) * height > Texture2D::kMaxPixels) {
        return std::nullopt;
    }
    Texture2D texture;
    texture.width = width;
    texture.height = height;
    texture.rgba.resize(static_cast<size_t>(width) * height * 4);
    if (tjDecompress2(decoder.get(), data, bytes.size(), texture.rgba.data(), width, 0, height,
                      TJPF_RGBA, 0) != 0) {
        return std::nullopt;
    }
    return texture;
}

cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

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
                return (channel * alpha + 127) / 255;
            };
            row[x] = (alpha << 24) | (premultiplied(pixel[0]) << 16) |
                     (premultiplied(pixel[1]) << 8) | premultiplied(pixel[2]);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    std::string png;
    if (cairo_surface_write_to_png_stream(surface.get(), AppendPng, &png) != CAIRO_STATUS_SUCCESS) {
        return {};
    }
    return png;
}

std::optional<Texture2D> Texture2D::Decode(std::string_view bytes) {
    if (bytes.size() >= sizeof kPngSignature &&
        std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0) {
        return DecodePng(bytes);
    }
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xD8) {
        return DecodeJpeg(bytes);
    }
    return std::nullopt;
}

}  // namespace halden
