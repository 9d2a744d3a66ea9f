// The artwork of sprites, read from files and kept within a budget.
#include "engine/SpriteCache.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <system_error>
#include <tuple>

#include "engine/Log.h"

namespace halden::engine {

namespace {

bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// One for the process; null while no folder is set, which turns kept rasters off.
std::unique_ptr<SpriteDiskCache>& TheDiskCache() {
    static std::unique_ptr<SpriteDiskCache> cache;
    return cache;
}

}  // namespace

// The documents held, by file, each under the number of its hold so a
// cache that read an earlier one reads the new one.
struct SpriteCache::HeldDocuments {
    std::mutex mutex;
    // Goes up with each new hold, so a replacement of the same length still gets a different
    // stamp.
    std::uint64_t holds = 0;
    std::map<std::string, std::shared_ptr<const Held>> byFile;

    static HeldDocuments& Of() {
        static HeldDocuments documents;
        return documents;
    }
};

void SpriteCache::Hold(const std::filesystem::path& file, std::string svg, Painter painter) {
    HeldDocuments& held = HeldDocuments::Of();
    const std::lock_guard lock(held.mutex);
    // The key is the path's text, so a file must be held under the spelling that Load builds from
    // the root and the sprite's path.
    std::shared_ptr<const Held>& entry = held.byFile[file.string()];
    // The same document drawn the same way keeps its number: the rasters
    // drawn from it stay.
    if (!entry || entry->svg != svg || entry->painter.way != painter.way ||
        !entry->painter.paint != !painter.paint) {
        // The paint calls themselves are not compared: a painter with the same way of drawing
        // counts as the same, and the first one stays. A change makes a new object, so a reader
        // that still shares the old one sees it unchanged.
        entry =
            std::make_shared<const Held>(Held{++held.holds, std::move(svg), std::move(painter)});
    }
}

std::shared_ptr<const SpriteCache::Held> SpriteCache::HeldFor(const std::filesystem::path& file) {
    HeldDocuments& held = HeldDocuments::Of();
    const std::lock_guard lock(held.mutex);
    const auto found = held.byFile.find(file.string());
    // The shared pointer keeps the document alive after the lock is released, even if another hold
    // replaces it.
    return found == held.byFile.end() ? nullptr : found->second;
}

void SpriteCache::KeepRastersIn(const std::filesystem::path& folder) {
    TheDiskCache() = folder.empty() ? nullptr : std::make_unique<SpriteDiskCache>(folder);
}

void SpriteCache::WaitForKeptRasters() {
    if (TheDiskCache()) {
        TheDiskCache()->Flush();
    }
}

SpriteCache::Artwork SpriteCache::FromSvg(const std::string& file, const Stamp& stamp,
                                          std::string svg, Painter painter) {
    Artwork artwork;
    artwork.file = file;
    artwork.stamp = stamp;
    artwork.isSvg = true;
    // A painter's rasters are kept under its way of drawing as well.
    artwork.content.contentHash =
        painter.paint ? SpriteDiskCache::Hash(svg, SpriteDiskCache::Hash(painter.way))
                      : SpriteDiskCache::Hash(svg);
    artwork.content.contentBytes = svg.size();
    artwork.bytes = svg.size();
    // With a painter the text is dropped, leaving its hash and size; otherwise it waits in source
    // until Vectors parses it.
    if (painter.paint) {
        artwork.painter = std::move(painter);
    } else {
        artwork.source = std::move(svg);
    }
    return artwork;
}

SpriteCache::Artwork SpriteCache::Read(const std::string& file, const Stamp& stamp) const {
    Artwork artwork;
    artwork.file = file;
    artwork.stamp = stamp;
    if (EndsWith(file, ".svg")) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        // Streaming an empty buffer sets the fail bit, so an empty file counts as unreadable too.
        // The blank artwork returned here is cached under its stamp, so the warning is not
        // repeated until the file changes or the entry is dropped.
        if (!in || !(bytes << in.rdbuf())) {
            Log::Warning("Artwork " + file + " could not be read");
            return artwork;
        }
        return FromSvg(file, stamp, std::move(bytes).str());
    }
    CairoSurfacePtr png(cairo_image_surface_create_from_png(file.c_str()));
    // Cairo returns a surface object even when reading fails, so the status is tested, not the
    // pointer.
    if (cairo_surface_status(png.get()) != CAIRO_STATUS_SUCCESS) {
        Log::Warning("Artwork " + file + " could not be read");
        return artwork;
    }
    artwork.bytes = static_cast<std::uintmax_t>(cairo_image_surface_get_stride(png.get())) *
                    cairo_image_surface_get_height(png.get());
    artwork.png = std::move(png);
    return artwork;
}

RsvgHandle* SpriteCache::Vectors(Artwork& artwork) {
    // Parsing waits until vectors are needed, as a raster from the disk folder can make it
    // needless. The unreadable flag keeps a broken file from being parsed again on each draw.
    if (!artwork.svg && artwork.isSvg && !artwork.unreadable) {
        GError* error = nullptr;
        // The file names the folder its own references are found in.
        const GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_data(
            artwork.source.data(), static_cast<gssize>(artwork.source.size()), nullptr));
        const GObjectPtr<GFile> base(g_file_new_for_path(artwork.file.c_str()));
        artwork.svg.reset(rsvg_handle_new_from_stream_sync(
            stream.get(), base.get(), RSVG_HANDLE_FLAGS_NONE, nullptr, &error));
        // The stream borrowed this buffer without copying it, so it can go only after the
        // synchronous load. Swapping releases the memory.
        std::string().swap(artwork.source);
        if (!artwork.svg || error) {
            Log::Warning("Artwork " + artwork.file + " could not be read" +
                         (error ? std::string(": ") + error->message : std::string()));
            artwork.unreadable = !artwork.svg;
        }
        if (error) {
            g_error_free(error);
        }
    }
    return artwork.svg.get();
}

SpriteCache::Artwork& SpriteCache::Load(const std::string& path) {
    auto it = loaded_.find(path);
    // A picture drawn many times in a frame (a list's icons) has its file
    // looked at once in that frame.
    if (it != loaded_.end() && frame_ != 0 && it->second.checkedFrame == frame_) {
        it->second.lastUse = ++uses_;
        return it->second;
    }
    const std::filesystem::path file = root_.empty() ? std::filesystem::path(path) : root_ / path;
    // A held document comes before the file on disk, for the stamp as for the content.
    const std::shared_ptr<const Held> held = HeldFor(file);
    const Stamp stamp = StampOf(file, held.get());
    if (it == loaded_.end() || !(it->second.stamp == stamp)) {
        if (it != loaded_.end()) {
            // The replaced entry's bytes include its rasters, which go with it.
            bytes_ -= it->second.bytes;
        }
        Artwork artwork = held ? FromSvg(file.string(), stamp, held->svg, held->painter)
                               : Read(file.string(), stamp);
        bytes_ += artwork.bytes;
        it = loaded_.insert_or_assign(path, std::move(artwork)).first;
        // Naming this path keeps the new entry from being dropped, so `it` stays valid below.
        KeepWithinBudget(path);
    }
    it->second.checkedFrame = frame_;
    it->second.lastUse = ++uses_;
    return it->second;
}

SpriteCache::Stamp SpriteCache::StampOf(const std::filesystem::path& file, const Held* held) {
    if (held) {
        return {{}, held->svg.size(), held->number};
    }
    // The error code form does not throw. A missing file gets the same stamp each time, so its
    // failed read stays cached until the file appears.
    std::error_code error;
    Stamp stamp{std::filesystem::last_write_time(file, error), 0};
    if (!error) {
        stamp.size = std::filesystem::file_size(file, error);
    }
    return stamp;
}

void SpriteCache::KeepWithinBudget(const std::string& keep) {
    // With more than one entry there is always one besides `keep` to drop. A single picture larger
    // than the whole budget stays.
    while (bytes_ > budget_ && loaded_.size() > 1) {
        auto oldest = loaded_.end();
        for (auto it = loaded_.begin(); it != loaded_.end(); ++it) {
            if (it->first != keep &&
                (oldest == loaded_.end() || it->second.lastUse < oldest->second.lastUse)) {
                oldest = it;
            }
        }
        bytes_ -= oldest->second.bytes;
        loaded_.erase(oldest);
    }
}

namespace {

// The size of (0, 0, width, height) in device pixels; a rotation keeps it.
std::pair<int, int> DevicePixels(cairo_t* cr, double width, double height) {
    // Each side is measured as a transformed vector: 100 × 50 units at scale 1.5 gives 150 × 75,
    // also when turned by 90 degrees. Fractions round up.
    double ux = width, uy = 0, vx = 0, vy = height;
    cairo_user_to_device_distance(cr, &ux, &uy);
    cairo_user_to_device_distance(cr, &vx, &vy);
    return {static_cast<int>(std::ceil(std::hypot(ux, uy))),
            static_cast<int>(std::ceil(std::hypot(vx, vy)))};
}

void PaintScaled(cairo_t* cr, cairo_surface_t* picture, double width, double height,
                 double alpha = 1) {
    const int pixelWidth = cairo_image_surface_get_width(picture);
    const int pixelHeight = cairo_image_surface_get_height(picture);
    cairo_save(cr);
    // The scale must come before the source is set, since cairo ties a source to the user space in
    // force at that moment. The picture's sides must be above 0.
    cairo_scale(cr, width / pixelWidth, height / pixelHeight);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

bool IsWhite(const Color& c) {
    // The colour's own alpha plays no part; opacity reaches the drawing as a separate value.
    return c.r >= 1 && c.g >= 1 && c.b >= 1;
}

bool SameTint(const std::tuple<int, int, float, float, float>& a,
              const std::tuple<int, int, float, float, float>& b) {
    return std::get<2>(a) == std::get<2>(b) && std::get<3>(a) == std::get<3>(b) &&
           std::get<4>(a) == std::get<4>(b);
}

}  // namespace

void SpriteCache::PaintTinted(cairo_t* cr, const std::function<void(cairo_t*)>& paint,
                              const Color& tint, double alpha) {
    // Drawing into a group first lets alpha fade the sprite as one picture, so overlapping shapes
    // do not show through each other.
    cairo_push_group(cr);
    paint(cr);
    cairo_pattern_t* sprite = cairo_pop_group(cr);
    if (IsWhite(tint)) {
        cairo_set_source(cr, sprite);
        cairo_paint_with_alpha(cr, alpha);
        cairo_pattern_destroy(sprite);
        return;
    }
    cairo_push_group(cr);
    cairo_set_source(cr, sprite);
    cairo_paint(cr);
    // Multiplies channel by channel: 0.5 under a tint of 0.5 becomes 0.25. The opaque tint also
    // fills the transparent parts, so the result cannot be used without the mask below.
    cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
    cairo_set_source_rgb(cr, tint.r, tint.g, tint.b);
    cairo_paint(cr);
    cairo_pattern_t* tinted = cairo_pop_group(cr);
    cairo_push_group(cr);
    cairo_set_source(cr, tinted);
    // The untinted sprite serves as the mask and gives the tinted picture its original
    // transparency back.
    cairo_mask(cr, sprite);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_pattern_destroy(tinted);
    cairo_pattern_destroy(sprite);
}

bool SpriteCache::PaintArtwork(Artwork& artwork, cairo_t* cr, double width, double height) {
    // The painter is tested first because its artwork is marked as SVG too but has no source to
    // parse.
    if (artwork.painter.paint) {
        artwork.painter.paint(cr, width, height);
        return true;
    }
    if (!artwork.isSvg) {
        PaintScaled(cr, artwork.png.get(), width, height);
        return true;
    }
    RsvgHandle* vectors = Vectors(artwork);
    if (vectors) {
        const RsvgRectangle viewport{0, 0, width, height};
        rsvg_handle_render_document(vectors, cr, &viewport, nullptr);
    }
    return vectors != nullptr;
}

CairoSurfacePtr SpriteCache::Rasterize(Artwork& artwork, const RasterKey& key) const {
    const auto [width, height, r, g, b] = key;
    CairoSurfacePtr plain(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    {
        // The context ends with this block, before the surface is returned or used as a source.
        CairoPtr cr(cairo_create(plain.get()));
        if (!PaintArtwork(artwork, cr.get(), width, height)) {
            return nullptr;
        }
    }
    const Color tint{r, g, b, 1};
    if (IsWhite(tint)) {
        return plain;
    }
    CairoSurfacePtr tinted(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    CairoPtr cr(cairo_create(tinted.get()));
    PaintTinted(
        cr.get(),
        [&](cairo_t* into) {
            cairo_set_source_surface(into, plain.get(), 0, 0);
            cairo_paint(into);
        },
        tint, 1);
    return tinted;
}

// An SVG picture's raster comes from the folder of kept rasters when one was
// drawn there for the same content, size and tint, and is handed to it once
// drawn.
CairoSurfacePtr SpriteCache::Drawn(Artwork& artwork, const RasterKey& key) const {
    SpriteDiskCache* disk = artwork.isSvg ? TheDiskCache().get() : nullptr;
    if (!disk) {
        return Rasterize(artwork, key);
    }
    // The key holds a hash of the content and not the path, so equal documents under different
    // paths share a raster.
    SpriteDiskCache::Key kept = artwork.content;
    std::tie(kept.width, kept.height, kept.tint[0], kept.tint[1], kept.tint[2]) = key;
    if (CairoSurfacePtr raster = disk->Read(kept)) {
        return raster;
    }
    CairoSurfacePtr raster = Rasterize(artwork, key);
    if (raster) {
        disk->Keep(kept, raster.get());
    }
    return raster;
}

void SpriteCache::Forget(Artwork& artwork, std::map<RasterKey, Raster>::iterator raster) {
    // The size must be read before the erase frees the surface, and it leaves both the picture's
    // total and the cache's.
    const std::uintmax_t bytes = SpriteDiskCache::BytesOf(raster->second.surface.get());
    artwork.bytes -= bytes;
    bytes_ -= bytes;
    artwork.rasters.erase(raster);
}

// A raster of the same tint drawn in the frame before, while the picture's
// size has not held still for a frame.
cairo_surface_t* SpriteCache::StandIn(Artwork& artwork, const RasterKey& key) {
    // Example: a raster of width 100 was used in frame 7 and frame 8 asks for 101, so the old one
    // stands in. If frame 9 asks for 101 again, the size has settled and a new raster is drawn; if
    // it asks for 102, the old one stands in once more.
    const bool settled = artwork.standInFor == key && artwork.standInFrame + 1 == frame_;
    if (frame_ == 0 || settled) {
        return nullptr;
    }
    for (auto& [rasterKey, raster] : artwork.rasters) {
        if (raster.lastFrame + 1 == frame_ && SameTint(rasterKey, key)) {
            raster.lastFrame = frame_;
            artwork.standInFor = key;
            artwork.standInFrame = frame_;
            drewStandIn_ = true;
            return raster.surface.get();
        }
    }
    return nullptr;
}

cairo_surface_t* SpriteCache::RasterFor(Artwork& artwork, const std::string& path,
                                        const RasterKey& key) {
    if (auto it = artwork.rasters.find(key); it != artwork.rasters.end()) {
        it->second.lastFrame = frame_;
        return it->second.surface.get();
    }
    if (cairo_surface_t* standIn = StandIn(artwork, key)) {
        return standIn;
    }
    CairoSurfacePtr drawn = Drawn(artwork, key);
    if (!drawn) {
        return nullptr;
    }
    // References into a map survive the erasing of other entries, so this one outlasts the
    // trimming below.
    Raster& raster = artwork.rasters[key];
    raster.surface = std::move(drawn);
    raster.lastFrame = frame_;
    const std::uintmax_t bytes = SpriteDiskCache::BytesOf(raster.surface.get());
    artwork.bytes += bytes;
    bytes_ += bytes;
    // One raster is added per call, so dropping one is enough. The new key is passed over, as its
    // surface is about to be returned.
    if (artwork.rasters.size() > kRastersPerPicture) {
        auto oldest = artwork.rasters.end();
        for (auto it = artwork.rasters.begin(); it != artwork.rasters.end(); ++it) {
            if (it->first != key && (oldest == artwork.rasters.end() ||
                                     it->second.lastFrame < oldest->second.lastFrame)) {
                oldest = it;
            }
        }
        Forget(artwork, oldest);
    }
    // Passing this path keeps its artwork, which owns the returned surface, from being dropped.
    KeepWithinBudget(path);
    return raster.surface.get();
}

bool SpriteCache::Draw(cairo_t* cr, const std::string& path, double width, double height,
                       const Color& tint, double alpha) {
    Artwork& artwork = Load(path);
    const bool hasPng = artwork.png && cairo_image_surface_get_width(artwork.png.get()) > 0 &&
                        cairo_image_surface_get_height(artwork.png.get()) > 0;
    if ((!artwork.isSvg && !hasPng) || artwork.unreadable) {
        return false;
    }
    const bool white = IsWhite(tint);
    const auto [pixelWidth, pixelHeight] = DevicePixels(cr, width, height);
    const bool kept = pixelWidth > 0 && pixelHeight > 0 && pixelWidth <= kLargestRaster &&
                      pixelHeight <= kLargestRaster;
    // An untinted PNG is already a raster, so a second copy would gain nothing; sizes outside the
    // limit are not kept either.
    if (!kept || (white && !artwork.isSvg)) {
        // Drawn from the artwork itself each time.
        if (artwork.isSvg && !artwork.painter.paint && !Vectors(artwork)) {
            // The vectors are parsed ahead of painting so that a failure can be reported; the
            // result of PaintArtwork is not looked at below.
            return false;
        }
        const auto paint = [&](cairo_t* into) { PaintArtwork(artwork, into, width, height); };
        // Opaque and untinted needs no group and paints straight onto the target.
        if (white && alpha >= 1) {
            paint(cr);
        } else {
            PaintTinted(cr, paint, tint, alpha);
        }
        return true;
    }
    // Tints at or above 1 in all channels are stored as exactly 1, so they share one raster.
    const RasterKey key{pixelWidth, pixelHeight, white ? 1.0f : tint.r, white ? 1.0f : tint.g,
                        white ? 1.0f : tint.b};
    cairo_surface_t* raster = RasterFor(artwork, path, key);
    if (!raster) {
        return false;
    }
    if (white && alpha < 1) {
        PaintTinted(
            cr, [&](cairo_t* into) { PaintScaled(into, raster, width, height); }, tint, alpha);
    } else {
        // A tinted raster already carries its tint, so only the scale and alpha are applied here.
        PaintScaled(cr, raster, width, height, alpha);
    }
    return true;
}

}  // namespace halden::engine
