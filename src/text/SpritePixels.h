// The pixels of a sprite's artwork (SVG or PNG), drawn on white at the
// sprite's pixel size, and pictures written back as PNG files the renderer
// can draw.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/Sprite.h"
#include "platform/PictureDecoder.h"

namespace halden {

class SpritePixels {
  public:
    using Surface = platform::PictureDecoder::Surface;

    // Larger pictures are refused rather than allocated.
    static constexpr int kMaxSide = 16384;

    // An RGB surface; empty when the artwork cannot be read. A sprite without
    // a pixel size is drawn at the artwork's own size.
    static Surface Rasterise(const engine::Sprite& sprite);
    // The artwork's own size in pixels.
    static std::optional<engine::Sprite> Describe(const std::filesystem::path& artwork);
    // The part (x, y from the top left, width, height) as a PNG file.
    static bool WritePart(cairo_surface_t* surface, int x, int y, int width, int height,
                          const std::filesystem::path& png);
};

}  // namespace halden
