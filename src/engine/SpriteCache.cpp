#include "engine/SpriteCache.h"

#include "engine/Log.h"

namespace halden::engine {

namespace {

bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

const SpriteCache::Artwork& SpriteCache::Load(const std::string& path) {
    if (const auto it = loaded_.find(path); it != loaded_.end()) {
        return it->second;
    }
    const std::string file = (root_.empty() ? std::filesystem::path(path) : root_ / path).string();
    Artwork artwork;
    if (EndsWith(file, ".svg")) {
        GError* error = nullptr;
        artwork.svg.reset(rsvg_handle_new_from_file(file.c_str(), &error));
        if (error) {
            Log::Warning("Artwork " + file + " could not be read: " + error->message);
            g_error_free(error);
        }
    } else {
        CairoSurfacePtr png(cairo_image_surface_create_from_png(file.c_str()));
        if (cairo_surface_status(png.get()) == CAIRO_STATUS_SUCCESS) {
            artwork.png = std::move(png);
        } else {
            Log::Warning("Artwork " + file + " could not be read");
        }
    }
    return loaded_.emplace(path, std::move(artwork)).first->second;
}

bool SpriteCache::Draw(cairo_t* cr, const std::string& path, double width, double height) {
    const Artwork& artwork = Load(path);
    if (artwork.svg) {
        const RsvgRectangle viewport{0, 0, width, height};
        return rsvg_handle_render_document(artwork.svg.get(), cr, &viewport, nullptr);
    }
    if (!artwork.png) {
        return false;
    }
    const int pixelWidth = cairo_image_surface_get_width(artwork.png.get());
    const int pixelHeight = cairo_image_surface_get_height(artwork.png.get());
    if (pixelWidth == 0 || pixelHeight == 0) {
        return false;
    }
    cairo_save(cr);
    cairo_scale(cr, width / pixelWidth, height / pixelHeight);
    cairo_set_source_surface(cr, artwork.png.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    return true;
}

}  // namespace halden::engine
