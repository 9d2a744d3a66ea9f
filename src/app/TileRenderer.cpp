// Renders the dev server's map tiles.
#include "app/TileRenderer.h"

#include <cairo.h>

#include <cmath>

#include "platform/PngBytes.h"
#include "platform/WebMercator.h"

namespace halden {

namespace {

struct Rgb {
    double r, g, b;
};

// The entries of kPalettes are filled by position, and the colours share one type, so a reordered
// field would still compile but paint the wrong thing. Channels run from 0 to 1, as Cairo takes
// them.
struct Palette {
    std::string_view name;
    Rgb sea;
    Rgb coast;
    Rgb north, uplands, south, outer;
    Rgb roadCasing, road;
    Rgb label;
};

constexpr Palette kPalettes[] = {
    {"terrain",
     {0.67, 0.83, 0.93},
     {0.45, 0.62, 0.74},
     {0.90, 0.93, 0.84},
     {0.86, 0.90, 0.78},
     {0.95, 0.93, 0.86},
     {0.90, 0.93, 0.84},
     {0.80, 0.62, 0.30},
     {0.99, 0.86, 0.45},
     {0.20, 0.20, 0.25}},
    {"satellite",
     {0.05, 0.13, 0.23},
     {0.30, 0.36, 0.30},
     {0.24, 0.35, 0.18},
     {0.18, 0.29, 0.15},
     {0.35, 0.40, 0.23},
     {0.29, 0.37, 0.20},
     {0.20, 0.20, 0.18},
     {0.79, 0.76, 0.66},
     {1, 1, 1}},
    {"relief",
     {0.78, 0.87, 0.92},
     {0.50, 0.55, 0.50},
     {0.85, 0.81, 0.63},
     {0.72, 0.62, 0.45},
     {0.91, 0.88, 0.75},
     {0.85, 0.81, 0.63},
     {0.55, 0.45, 0.35},
     {0.97, 0.95, 0.90},
     {0.25, 0.20, 0.15}},
};

// Null marks an unknown style, which is what IsStyle tests; otherwise the pointer is into the
// constant table and stays valid.
const Palette* PaletteOf(std::string_view style) {
    for (const Palette& palette : kPalettes) {
        if (palette.name == style) {
            return &palette;
        }
    }
    return nullptr;
}

void Source(cairo_t* cr, const Rgb& c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

// Codes other than the three tested get the south colour, so a new area is still painted.
const Rgb& AreaColour(const Palette& palette, const std::string& code) {
    if (code == "NS") {
        return palette.north;
    }
    if (code == "UP") {
        return palette.uplands;
    }
    if (code == "OI") {
        return palette.outer;
    }
    return palette.south;
}

// Turns map positions into units of one tile by subtracting the tile's origin from the world
// position at its zoom. Tile x = 3 starts at 3 * 256 = 768, so a point at world x 800 lands at 32.
// Results below 0 or above 256 are kept, which lets shapes run on across tile edges.
class TileCanvas {
  public:
    TileCanvas(const platform::TileKey& key) : key_(key) {}

    void Path(cairo_t* cr, const std::vector<engine::Vector2>& points) const {
        // With the old path cleared there is no current point, so the first cairo_line_to acts as
        // a move.
        cairo_new_path(cr);
        for (const engine::Vector2& point : points) {
            const platform::WorldPoint world = platform::WebMercator::ToWorld(point, key_.z);
            cairo_line_to(cr, world.x - key_.x * 256.0, world.y - key_.y * 256.0);
        }
    }
    platform::WorldPoint At(engine::Vector2 point) const {
        const platform::WorldPoint world = platform::WebMercator::ToWorld(point, key_.z);
        return {world.x - key_.x * 256.0, world.y - key_.y * 256.0};
    }

  private:
    platform::TileKey key_;
};

}  // namespace

bool TileRenderer::IsStyle(std::string_view style) {
    return PaletteOf(style) != nullptr;
}

std::optional<std::string> TileRenderer::Png(std::string_view style, const platform::TileKey& key) {
    // Render dereferences the palette without a check, so unknown styles have to stop here.
    if (!IsStyle(style) || !key.IsValid() || key.z > 20) {
        return std::nullopt;
    }
    const auto id = std::make_tuple(std::string(style), key.z, key.x, key.y);
    {
        std::lock_guard lock(mutex_);
        if (const auto it = rendered_.find(id); it != rendered_.end()) {
            return it->second;
        }
    }
    // Drawn outside the lock so that slow tiles do not hold up other threads. Two threads may draw
    // the same tile at once; emplace then keeps the first, and each returns its own copy.
    std::string png = Render(style, key);
    std::lock_guard lock(mutex_);
    // The store is emptied whole at its limit, with no order of use kept. Callers hold copies, so
    // clearing takes nothing from them.
    if (rendered_.size() >= kKeptTiles) {
        rendered_.clear();
    }
    rendered_.emplace(id, png);
    return png;
}

// Needs a style that IsStyle accepts. It leaves the store and its lock alone, which is why Png can
// call it unlocked.
std::string TileRenderer::Render(std::string_view style, const platform::TileKey& key) const {
    const Palette& palette = *PaletteOf(style);
    const TileCanvas canvas(key);
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, 256 * kPixelRatio, 256 * kPixelRatio);
    cairo_t* cr = cairo_create(surface);
    // From here on, drawing is in units of a 256-unit tile; the scale spreads them over 256 * 2 =
    // 512 pixels, so line widths and font sizes double too.
    cairo_scale(cr, kPixelRatio, kPixelRatio);
    Source(cr, palette.sea);
    cairo_paint(cr);
    for (const platform::RegionArea& area : region_.areas) {
        canvas.Path(cr, area.ring);
        cairo_close_path(cr);
        Source(cr, AreaColour(palette, area.code));
        // Keeps the path, which the stroke below needs again in the same colour.
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);  // closes the seams between neighbouring areas
    }
    // One unit wide up to zoom 6, then growing slowly: 2 at zoom 12.
    cairo_set_line_width(cr, std::max(1.0, key.z / 6.0));
    Source(cr, palette.coast);
    for (const platform::RegionLine& coast : region_.coastlines) {
        canvas.Path(cr, coast.points);
        cairo_stroke(cr);
    }
    // Zoom 7 gives 0, raised to 1; zoom 12 gives 5.5; zoom 20 gives 14.3, cut to 14.
    const double width = std::clamp((key.z - 7) * 1.1, 1.0, 14.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // All casings go down before the first road surface, so at a crossing no casing cuts across
    // another road. The extra 2 units show as a rim of 1 on each side.
    for (const bool casing : {true, false}) {
        for (const platform::RegionLine& road : region_.roads) {
            canvas.Path(cr, road.points);
            Source(cr, casing ? palette.roadCasing : palette.road);
            cairo_set_line_width(cr, casing ? width + 2 : width);
            cairo_stroke(cr);
        }
    }
    if (key.z >= 11) {
        cairo_select_font_face(cr, "Roboto", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        for (const platform::RegionPlace& place : region_.places) {
            const bool town = place.kind == "town";
            // Zooms 11 to 13 show towns alone; the other places join at 14.
            if (!town && key.z < 14) {
                continue;
            }
            const platform::WorldPoint at = canvas.At(place.position);
            // The previous label leaves a current point behind, and without a new path the arc
            // would be joined to it by a line.
            cairo_new_path(cr);
            cairo_arc(cr, at.x, at.y, town ? 4 : 3, 0, 2 * M_PI);
            Source(cr, palette.label);
            cairo_fill(cr);
            cairo_set_font_size(cr, town ? 14 : 11);
            cairo_move_to(cr, at.x + 6, at.y + 4);
            cairo_show_text(cr, place.name.c_str());
        }
    }
    // The context can go before encoding because the pixels live in the surface, which has to last
    // until the PNG is made.
    cairo_destroy(cr);
    std::string png = platform::PngBytes::Of(surface);
    cairo_surface_destroy(surface);
    return png;
}

}  // namespace halden
