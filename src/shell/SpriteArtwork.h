// Turns the theme file's sprite entries into sprites the renderer can draw:
// an SVG file of the assets folder, an icon-font glyph, or a glyph on a map
// pin. Glyphs become small SVG documents (a text element in the icon font),
// written into a cache folder, so every sprite is one SVG file. The drawing
// has each picture in memory from the start, drawn by the app's own text
// path rather than by librsvg (GlyphPicture), and its file is written on
// the picture files' writer thread, behind the start: one the folder
// already holds, byte for byte, is left as it is, so a start then writes
// nothing; one that differs (cut short, edited, older) is replaced whole.
// Each file of the assets folder is opened with librsvg here the first time
// its content is seen, so a broken picture stops the start; the sizes the
// pictures had are kept in the cache folder for the starts after, in one
// file written the same way once the sprites are read (KeepSizes).
// The glyph documents are built from checked parts (a plain family name, a
// character XML allows) and their size is their own.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Color.h"
#include "engine/Sprite.h"
#include "shell/GlyphPicture.h"

namespace halden {

class SpriteArtwork {
  public:
    SpriteArtwork(std::filesystem::path assetsFolder, std::filesystem::path glyphFolder,
                  std::string iconFamily, std::map<std::string, char32_t, std::less<>> glyphs);

    engine::Sprite Svg(const std::string& name, std::string_view relativePath) const;
    engine::Sprite Icon(const std::string& name, std::string_view glyph) const;
    engine::Sprite Marker(const std::string& name, std::string_view glyph,
                          const engine::Color& pinColor) const;

    // Writes the sizes of the pictures of the assets folder behind, when one
    // of them had to be measured: those of this start's pictures alone.
    void KeepSizes() const;

    // Reads the size of an SVG document, the content of the file at path
    // (which places its references); throws when it does not load.
    static engine::Sprite Measured(const std::string& name, const std::filesystem::path& path,
                                   const std::string& content);

  private:
    using Size = std::pair<int, int>;
    static constexpr const char* kSizesFile = "picture-sizes";

    engine::Sprite MeasuredOnce(const std::string& name, const std::filesystem::path& path) const;
    std::map<std::string, Size> ReadSizes() const;
    char32_t CodePointOf(std::string_view glyph) const;
    engine::Sprite Written(const std::string& name, const GlyphPicture& picture, int width,
                           int height) const;

    std::filesystem::path assetsFolder_;
    std::filesystem::path glyphFolder_;
    std::string iconFamily_;
    std::map<std::string, char32_t, std::less<>> glyphs_;
    mutable std::optional<std::map<std::string, Size>> keptSizes_;
    mutable std::map<std::string, Size> usedSizes_;
    mutable bool sizesMeasured_ = false;
};

}  // namespace halden
