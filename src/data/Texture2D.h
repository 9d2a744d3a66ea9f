// A downloaded picture in memory: its size and its pixels (8-bit RGBA, rows
// from the top), decoded from PNG or JPEG by the bounded picture decoder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/UninitialisedAllocator.h"
#include "engine/Vector2.h"

namespace halden {

// Pixel bytes; a resize leaves the new bytes unwritten.
using PixelBytes = std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>>;

struct Texture2D {
    int width = 0;
    int height = 0;
    PixelBytes rgba;

    // None when the bytes are neither a PNG nor a JPEG that decodes. Pictures
    // above PictureDecoder::kMaxPixels, or larger than their bytes can carry,
    // are refused before their pixels are allocated.
    static std::optional<Texture2D> Decode(std::string_view bytes);
    // The picture as PNG bytes (through cairo).
    std::string EncodePng() const;
};

// A sprite over a whole downloaded texture.
struct TextureSprite {
    Texture2D texture;
    engine::Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
};

}  // namespace halden
