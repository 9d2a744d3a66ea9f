// Decoding of PNG and JPEG bytes that come from outside (downloads, map
// tiles, the user's files) into Cairo surfaces. Nothing is allocated before
// the bytes are known to warrant it: every PNG chunk must lie within them,
// and neither format may declare more pixels than its compressed data could
// carry, so a short file cannot make the decoder reserve gigabytes.
#pragma once

#include <cairo.h>

#include <memory>
#include <optional>
#include <string_view>

namespace halden::platform {

class PictureDecoder {
  public:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    };
    using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

    struct Size {
        int width = 0;
        int height = 0;
        bool operator==(const Size&) const = default;
    };

    // The largest picture decoded, in pixels (64 MiB as 4-byte pixels).
    static constexpr long long kMaxPixels = 64LL * 1024 * 1024 / 4;
    // Deflate cannot expand its input more than about 1032 times.
    static constexpr long long kPngMaxExpansion = 1032;
    // A Huffman-coded JPEG scan spends at least a bit on every 8 x 8 block.
    static constexpr long long kJpegMaxPixelsPerByte = 512;

    // The size the PNG or JPEG declares, when its structure holds and its
    // bytes can carry that many pixels; empty otherwise.
    static std::optional<Size> Measure(std::string_view bytes);
    // An ARGB32 (PNG) or RGB24 (JPEG) surface; null when Measure refuses the
    // bytes or they do not decode.
    static Surface Decode(std::string_view bytes);

  private:
    static std::optional<Size> MeasurePng(std::string_view bytes);
    static std::optional<Size> MeasureJpeg(std::string_view bytes);
    static Surface DecodePng(std::string_view bytes);
    static Surface DecodeJpeg(std::string_view bytes, Size size);
};

}  // namespace halden::platform
