// The artwork of sprites, read from files and kept within a budget.
#include "engine/SpriteCache.h"

#include <cmath>
#include <system_error>

#include "engine/Log.h"

namespace halden::engine {

namespace {

bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

SpriteCache::Artwork SpriteCache::Read(const std::string& file, const Stamp& stamp) const {
    Artwork artwork;
    artwork.stamp = stamp;
    if (EndsWith(file, ".svg")) {
        GError* error = nullptr;
        artwork.svg.reset(rsvg_handle_new_from_file(file.c_str(), &error));
        artwork.bytes = stamp.size;
        if (error) {
            Log::Warning("Artwork " + file + " could not be read: " + error->message);
            g_error_free(error);
        }
        return artwork;
    }
    CairoSurfacePtr png(cairo_image_surface_create_from_png(file.c_str()));
    if (cairo_surface_status(png.get()) != CAIRO_STATUS_SUCCESS) {
        Log::Warning("Artwork " + file + " could not be read");
        return artwork;
    }
    artwork.bytes = static_cast<std::uintmax_t>(cairo_image_surface_get_stride(png.get())) *
                    cairo_image_surface_get_height(png.get());
    artwork.png = std::move(png);
    return artwork;
}

SpriteCache::Artwork& SpriteCache::Load(const std::string& path) {
    const std::filesystem::path file = root_.empty() ? std::filesystem::path(path) : root_ / path;
    std::error_code error;
    Stamp stamp{std::filesystem::last_write_time(file, error), 0};
    if (!error) {
        stamp.size = std::filesystem::file_size(file, error);
    }
    auto it = loaded_.find(path);
    if (it == loaded_.end() || !(it->second.stamp == stamp)) {
        if (it != loaded_.end()) {
            bytes_ -= it->second.bytes;
        }
        Artwork artwork = Read(file.string(), stamp);
        bytes_ += artwork.bytes;
        it = loaded_.insert_or_assign(path, std::move(artwork)).first;
        KeepWithinBudget(path);
    }
    it->second.lastUse = ++uses_;
    return it->second;
}

void SpriteCache::KeepWithinBudget(const std::string& keep) {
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
    double ux = width, uy = 0, vx = 0, vy = height;
    cairo_user_to_device_distance(cr, &ux, &uy);
    cairo_user_to_device_distance(cr, &vx, &vy);
    return {static_cast<int>(std::ceil(std::hypot(ux, uy))),
            static_cast<int>(std::ceil(std::hypot(vx, vy)))};
}

void PaintScaled(cairo_t* cr, cairo_surface_t* picture, double width, double height) {
    const int pixelWidth = cairo_image_surface_get_width(picture);
    const int pixelHeight = cairo_image_surface_get_height(picture);
    cairo_save(cr);
    cairo_scale(cr, width / pixelWidth, height / pixelHeight);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace

cairo_surface_t* SpriteCache::Raster(Artwork& artwork, const std::string& path, int width,
                                     int height) {
    CairoSurfacePtr& raster = artwork.rasters[{width, height}];
    if (!raster) {
        raster.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
        CairoPtr cr(cairo_create(raster.get()));
        const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
        rsvg_handle_render_document(artwork.svg.get(), cr.get(), &viewport, nullptr);
        const auto bytes =
            static_cast<std::uintmax_t>(cairo_image_surface_get_stride(raster.get())) *
            static_cast<std::uintmax_t>(height);
        artwork.bytes += bytes;
        bytes_ += bytes;
        KeepWithinBudget(path);
    }
    return raster.get();
}

bool SpriteCache::Draw(cairo_t* cr, const std::string& path, double width, double height) {
    Artwork& artwork = Load(path);
    if (artwork.svg) {
        const auto [pixelWidth, pixelHeight] = DevicePixels(cr, width, height);
        if (pixelWidth <= 0 || pixelHeight <= 0 || pixelWidth > kLargestRaster ||
            pixelHeight > kLargestRaster) {
            const RsvgRectangle viewport{0, 0, width, height};
            return rsvg_handle_render_document(artwork.svg.get(), cr, &viewport, nullptr);
        }
        PaintScaled(cr, Raster(artwork, path, pixelWidth, pixelHeight), width, height);
        return true;
    }
    if (!artwork.png || cairo_image_surface_get_width(artwork.png.get()) == 0 ||
        cairo_image_surface_get_height(artwork.png.get()) == 0) {
        return false;
    }
    PaintScaled(cr, artwork.png.get(), width, height);
    return true;
}

}  // namespace halden::engine
