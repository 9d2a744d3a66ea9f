// JPEG files of the app's images: a sprite's artwork (SVG or PNG) encoded as
// JPEG, and a JPEG file decoded into a PNG that the renderer can draw.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Sprite.h"

namespace halden {

class JpegCodec {
  public:
    // Transparent parts come out white (JPEG has no alpha). Empty when the
    // artwork cannot be read.
    static std::optional<std::string> Encode(const engine::Sprite& sprite);

    // Writes the decoded picture as PNG to `pngPath` and answers a sprite
    // over all of it; empty when the bytes are no readable JPEG.
    static std::optional<engine::Sprite> DecodeToPng(std::string_view jpeg, std::string name,
                                                     const std::filesystem::path& pngPath);
};

}  // namespace halden
