// Drawn frames as RGB pixels, and their PNG form.
#include "engine/FrameImage.h"

#include <cairo.h>

#include <cstring>
#include <stdexcept>

#include "engine/GObjectPtr.h"

namespace halden::engine {

namespace {

// Cairo writes an RGB24 surface as a PNG without alpha.
CairoSurfacePtr ToSurface(int width, int height, const std::vector<std::uint8_t>& rgb) {
    CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    // Cairo requires a flush before its pixels are touched directly and mark_dirty after, or it
    // may miss the writes.
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
        // Rows are found by the stride in bytes, since Cairo may pad them; the wide cast keeps the
        // offset of a large image from overflowing an int.
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        const std::uint8_t* source = rgb.data() + static_cast<size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x, source += 3) {
            // Packs one pixel into a native 32-bit word: bytes 255, 128, 0 become 0x00FF8000.
            row[x] = (std::uint32_t{source[0]} << 16) | (std::uint32_t{source[1]} << 8) | source[2];
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

// Cairo hands over the PNG in pieces, in order; the closure is the vector EncodePng passes, and
// each piece goes on its end.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

FrameImage::FrameImage(int width, int height, std::vector<std::uint8_t> rgb)
    : width_(width), height_(height), rgb_(std::move(rgb)) {
    // Negative sizes are refused first, as the cast to size_t would wrap them. A 2 by 2 image
    // needs 12 bytes. The member is measured because the parameter has been moved from.
    if (width < 0 || height < 0 || rgb_.size() != static_cast<size_t>(width) * height * 3) {
        throw std::invalid_argument("frame size does not match its pixels");
    }
}

FrameImage FrameImage::FromXrgb(int width, int height, const unsigned char* data, int stride) {
    std::vector<std::uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    std::uint8_t* out = rgb.data();
    for (int y = 0; y < height; ++y) {
        // Reading whole words makes the shifts below independent of the machine's byte order; the
        // unused top byte falls away.
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            *out++ = static_cast<std::uint8_t>(row[x] >> 16);
            *out++ = static_cast<std::uint8_t>(row[x] >> 8);
            *out++ = static_cast<std::uint8_t>(row[x]);
        }
    }
    return FrameImage(width, height, std::move(rgb));
}

Color FrameImage::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return Color::Clear();
    }
    // In an image 4 wide, the pixel (1, 2) starts at byte (2 * 4 + 1) * 3 = 27.
    const std::uint8_t* p = rgb_.data() + (static_cast<size_t>(y) * width_ + x) * 3;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
}

std::vector<unsigned char> FrameImage::EncodePng() const {
    std::vector<unsigned char> bytes;
    if (width_ == 0 || height_ == 0) {
        return bytes;
    }
    const CairoSurfacePtr surface = ToSurface(width_, height_, rgb_);
    if (cairo_surface_write_to_png_stream(surface.get(), AppendBytes, &bytes) !=
        CAIRO_STATUS_SUCCESS) {
        // Pieces may have arrived before the failure; dropping them gives the caller a whole PNG
        // or an empty vector.
        bytes.clear();
    }
    return bytes;
}

bool FrameImage::WritePng(const std::string& path) const {
    if (width_ == 0 || height_ == 0) {
        return false;
    }
    const CairoSurfacePtr surface = ToSurface(width_, height_, rgb_);
    return cairo_surface_write_to_png(surface.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace halden::engine
