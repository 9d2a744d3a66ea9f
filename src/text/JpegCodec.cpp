// JPEG encoding and decoding through libjpeg-turbo, pixels through Cairo.
#include "text/JpegCodec.h"

#include <turbojpeg.h>

#include <memory>

#include "platform/PictureDecoder.h"
#include "text/SpritePixels.h"

namespace halden {

namespace {

constexpr int kQuality = 75;

struct TurboDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};
struct JpegBufferDeleter {
    // The buffer comes from the library's own allocator, so tjFree has to release it, not delete.
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

using TurboHandle = std::unique_ptr<void, TurboDeleter>;
using Surface = SpritePixels::Surface;

}  // namespace

std::optional<std::string> JpegCodec::Encode(const engine::Sprite& sprite) {
    Surface pixels = SpritePixels::Rasterise(sprite);
    TurboHandle compressor(tjInitCompress());
    if (!pixels || !compressor) {
        return std::nullopt;
    }
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The null buffer lets the library allocate the output and set size to the bytes used. Cairo's
    // RGB24 pixels lie in memory as blue, green, red and an unused byte on little-endian machines,
    // hence TJPF_BGRX; TJSAMP_444 keeps colour at full resolution.
    const int failed = tjCompress2(compressor.get(), cairo_image_surface_get_data(pixels.get()),
                                   cairo_image_surface_get_width(pixels.get()),
                                   cairo_image_surface_get_stride(pixels.get()),
                                   cairo_image_surface_get_height(pixels.get()), TJPF_BGRX, &buffer,
                                   &size, TJSAMP_444, kQuality, TJFLAG_ACCURATEDCT);
    // Taken over before the result is checked, so a buffer allocated by a failed call is freed
    // too.
    std::unique_ptr<unsigned char, JpegBufferDeleter> owned(buffer);
    if (failed) {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(buffer), size);
}

std::optional<engine::Sprite> JpegCodec::DecodeToPng(std::string_view jpeg, std::string name,
                                                     const std::filesystem::path& pngPath) {
    // PictureDecoder also opens PNG artwork, so the JPEG start marker is tested here; other or
    // empty input stops before decoding.
    if (!jpeg.starts_with("\xFF\xD8")) {
        return std::nullopt;
    }
    const Surface surface = platform::PictureDecoder::Decode(jpeg);
    if (!surface) {
        return std::nullopt;
    }
    const int width = cairo_image_surface_get_width(surface.get());
    const int height = cairo_image_surface_get_height(surface.get());
    // The size test comes first in the condition, so a picture with a side over 16384 pixels
    // writes no file.
    if (width > SpritePixels::kMaxSide || height > SpritePixels::kMaxSide ||
        cairo_surface_write_to_png(surface.get(), pngPath.c_str()) != CAIRO_STATUS_SUCCESS) {
        return std::nullopt;
    }
    return engine::Sprite{std::move(name), pngPath.string(), width, height};
}

}  // namespace halden
