// Sprites from SVG files and from icon-font glyphs.
#include "shell/SpriteArtwork.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "engine/SpriteCache.h"
#include "engine/SpriteDiskCache.h"
#include "platform/PictureFiles.h"
#include "shell/GlyphPicture.h"

namespace halden {
namespace {

struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};

// The pixel sizes of the glyph documents.
constexpr int kIconSize = 96;
constexpr int kMarkerWidth = 96;
constexpr int kMarkerHeight = 128;

// A character XML allows in a document.
bool IsXmlCharacter(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The family goes into an attribute of each glyph document as it is.
void CheckFamily(const std::string& family) {
    if (family.find_first_of("\"<>&") != std::string::npos) {
        throw std::invalid_argument("icon font family \"" + family +
                                    "\" holds a character of XML's");
    }
}

// Names become file names: keep them to letters, digits and underscores.
void CheckFileName(const std::string& name) {
    const bool plain = !name.empty() && std::ranges::all_of(name, [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
    if (!plain) {
        throw std::invalid_argument("sprite name \"" + name + "\" is not a plain identifier");
    }
}

// Written behind the start; the app has what it needs of it meanwhile.
void WriteBehind(const std::filesystem::path& path, std::string bytes) {
    platform::PictureFiles::Write(path, std::move(bytes),
                                  "The cache file " + path.string() + " could not be written",
                                  platform::PictureFiles::Kind::Behind);
}

}  // namespace

SpriteArtwork::SpriteArtwork(std::filesystem::path assetsFolder, std::filesystem::path glyphFolder,
                             std::string iconFamily,
                             std::map<std::string, char32_t, std::less<>> glyphs)
    : assetsFolder_(std::move(assetsFolder)),
      glyphFolder_(std::move(glyphFolder)),
      iconFamily_(std::move(iconFamily)),
      glyphs_(std::move(glyphs)) {
    CheckFamily(iconFamily_);
}

engine::Sprite SpriteArtwork::Svg(const std::string& name, std::string_view relativePath) const {
    const std::filesystem::path relative(relativePath);
    if (relative.is_absolute() || std::ranges::find(relative, "..") != relative.end()) {
        throw std::invalid_argument("sprite " + name + " points outside the assets folder");
    }
    return MeasuredOnce(name, assetsFolder_ / relative);
}

// The size of an SVG file measured at an earlier start is kept in the cache
// folder under the hash and length of the file's content, so the same
// picture is not parsed again only to read it. A size is kept only once the
// picture has loaded, so a broken picture still stops the start.
engine::Sprite SpriteArtwork::MeasuredOnce(const std::string& name,
                                           const std::filesystem::path& path) const {
    std::ifstream in(path, std::ios::binary);
    const std::string content(std::istreambuf_iterator<char>(in), {});
    if (!in.is_open() || content.empty()) {
        throw std::runtime_error("sprite " + name + ": " + path.string() +
                                 " does not load: it cannot be read or is empty");
    }
    char key[40];
    std::snprintf(key, sizeof key, "%016llx-%zu",
                  static_cast<unsigned long long>(engine::SpriteDiskCache::Hash(content)),
                  content.size());
    if (!keptSizes_) {
        keptSizes_ = ReadSizes();
    }
    if (const auto kept = keptSizes_->find(key); kept != keptSizes_->end()) {
        usedSizes_.insert(*kept);
        return {name, path.string(), kept->second.first, kept->second.second};
    }
    engine::Sprite measured = Measured(name, path, content);
    usedSizes_[key] = {measured.width, measured.height};
    sizesMeasured_ = true;
    return measured;
}

// One line a picture: its key, its width and its height. The file is
// replaced whole, but not synced: a line cut by a crash lacks its end, and
// one that does not hold two sizes is measured again.
std::map<std::string, SpriteArtwork::Size> SpriteArtwork::ReadSizes() const {
    std::map<std::string, Size> sizes;
    std::ifstream in(glyphFolder_ / kSizesFile);
    for (std::string line; std::getline(in, line) && !in.eof();) {
        std::istringstream fields(line);
        std::string key;
        Size size;
        if (fields >> key >> size.first >> size.second && (fields >> std::ws).eof() &&
            size.first > 0 && size.second > 0) {
            sizes[key] = size;
        }
    }
    return sizes;
}

void SpriteArtwork::KeepSizes() const {
    if (!sizesMeasured_) {
        return;
    }
    std::string lines;
    for (const auto& [key, size] : usedSizes_) {
        lines += key + " " + std::to_string(size.first) + " " + std::to_string(size.second) + "\n";
    }
    WriteBehind(glyphFolder_ / kSizesFile, std::move(lines));
    sizesMeasured_ = false;
}

engine::Sprite SpriteArtwork::Icon(const std::string& name, std::string_view glyph) const {
    return Written(name, GlyphPicture::Icon(iconFamily_, CodePointOf(glyph)), kIconSize, kIconSize);
}

engine::Sprite SpriteArtwork::Marker(const std::string& name, std::string_view glyph,
                                     const engine::Color& pinColor) const {
    return Written(name, GlyphPicture::Marker(iconFamily_, CodePointOf(glyph), pinColor),
                   kMarkerWidth, kMarkerHeight);
}

char32_t SpriteArtwork::CodePointOf(std::string_view glyph) const {
    auto found = glyphs_.find(glyph);
    if (found == glyphs_.end()) {
        throw std::invalid_argument("icon " + std::string(glyph) + " is not in the glyph table");
    }
    if (!IsXmlCharacter(found->second)) {
        throw std::invalid_argument("icon " + std::string(glyph) + " is no character");
    }
    return found->second;
}

// The drawing has the picture from the start, drawn by the app's own text
// path; the file, for what reads the sprite from disk, follows behind.
engine::Sprite SpriteArtwork::Written(const std::string& name, const GlyphPicture& picture,
                                      int width, int height) const {
    CheckFileName(name);
    const auto path = glyphFolder_ / (name + ".svg");
    std::string document = picture.Svg(width, height);
    engine::SpriteCache::Hold(path, document,
                              {GlyphPicture::kDrawing, [picture](cairo_t* cr, double w, double h) {
                                   picture.Paint(cr, w, h);
                               }});
    WriteBehind(path, std::move(document));
    return {name, path.string(), width, height};
}

// The bytes already read for the key are parsed, not the file read again: the
// size kept under a key is the size of that very content.
engine::Sprite SpriteArtwork::Measured(const std::string& name, const std::filesystem::path& path,
                                       const std::string& content) {
    GError* rawError = nullptr;
    const std::unique_ptr<GInputStream, GObjectUnref> stream(g_memory_input_stream_new_from_data(
        content.data(), static_cast<gssize>(content.size()), nullptr));
    const std::unique_ptr<GFile, GObjectUnref> base(g_file_new_for_path(path.c_str()));
    std::unique_ptr<RsvgHandle, GObjectUnref> handle(rsvg_handle_new_from_stream_sync(
        stream.get(), base.get(), RSVG_HANDLE_FLAGS_NONE, nullptr, &rawError));
    std::unique_ptr<GError, ErrorFree> error(rawError);
    if (!handle) {
        throw std::runtime_error("sprite " + name + ": " + path.string() +
                                 " does not load: " + (error ? error->message : "unknown error"));
    }
    double width = 0;
    double height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height)) {
        throw std::runtime_error("sprite " + name + ": " + path.string() + " has no size");
    }
    return {name, path.string(), static_cast<int>(std::lround(width)),
            static_cast<int>(std::lround(height))};
}

}  // namespace halden
