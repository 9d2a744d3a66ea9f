// Turns the theme file's sprite entries into sprites the renderer can draw:
// an SVG file of the assets folder, an icon-font glyph, or a glyph on a map
// pin. Glyphs become small SVG documents (a text element in the icon font),
// written into a cache folder, so every sprite is one SVG file. A document
// the folder already holds, byte for byte, is left as it is: a start then
// writes nothing. Each file of the assets folder is opened with librsvg
// here the first time its content is seen, so a broken picture stops the
// start; the size it had is kept in the cache folder for the starts after.
// The glyph documents are built from checked parts (a plain family name, a
// character XML allows) and their size is their own.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/Color.h"
#include "engine/Sprite.h"

namespace halden {

class SpriteArtwork {
  public:
    SpriteArtwork(std::filesystem::path assetsFolder, std::filesystem::path glyphFolder,
                  std::string iconFamily, std::map<std::string, char32_t, std::less<>> glyphs);

    engine::Sprite Svg(const std::string& name, std::string_view relativePath) const;
    engine::Sprite Icon(const std::string& name, std::string_view glyph) const;
    engine::Sprite Marker(const std::string& name, std::string_view glyph,
                          const engine::Color& pinColor) const;

    // Opens an SVG file and reads its size; throws when it does not load.
    static engine::Sprite Measured(const std::string& name, const std::filesystem::path& path);

  private:
    // Writes the document into the file unless it holds it already, byte
    // for byte: whole under a name of this process's own, then renamed into
    // place, so a reader never finds half a picture. Not forced to the disk:
    // a file a crash left short differs from what it should hold, and is
    // written again by the next start that needs it. Throws when it cannot.
    static void KeepInCache(const std::filesystem::path& path, const std::string& document);
    engine::Sprite MeasuredOnce(const std::string& name, const std::filesystem::path& path) const;
    std::string GlyphText(std::string_view glyph, int x, int baseline, int size) const;
    engine::Sprite Written(const std::string& name, const std::string& document, int width,
                           int height) const;

    std::filesystem::path assetsFolder_;
    std::filesystem::path glyphFolder_;
    std::string iconFamily_;
    std::map<std::string, char32_t, std::less<>> glyphs_;
};

}  // namespace halden
