// The artwork of sprites, read once per file: SVG through librsvg, PNG
// through Cairo. A file rewritten since it was read (a picture downloaded
// again) is read again; pictures not drawn for the longest time leave the
// cache when it holds more than its budget of pixels. A file that cannot be
// read is logged and drawn as nothing.
#pragma once

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "engine/GObjectPtr.h"

namespace halden::engine {

class SpriteCache {
  public:
    static constexpr std::uintmax_t kPixelBudgetBytes = 256u << 20;
    // Pictures shown larger than this many device pixels a side are drawn
    // from their vectors each time.
    static constexpr int kLargestRaster = 4096;

    explicit SpriteCache(std::uintmax_t budgetBytes = kPixelBudgetBytes) : budget_(budgetBytes) {}

    // Relative artwork paths are read from here.
    void SetAssetRoot(std::filesystem::path root) { root_ = std::move(root); }

    // Draws the artwork into (0, 0, width, height) of the current user space.
    bool Draw(cairo_t* cr, const std::string& path, double width, double height);

    size_t LoadedCount() const { return loaded_.size(); }

  private:
    struct Stamp {
        std::filesystem::file_time_type written;
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Artwork {
        GObjectPtr<RsvgHandle> svg;
        CairoSurfacePtr png;
        // An SVG drawn once at each size in device pixels it is shown at:
        // librsvg takes far longer to draw a picture than Cairo to copy one.
        std::map<std::pair<int, int>, CairoSurfacePtr> rasters;
        Stamp stamp;
        std::uintmax_t bytes = 0;
        std::uint64_t lastUse = 0;
    };
    Artwork& Load(const std::string& path);
    cairo_surface_t* Raster(Artwork& artwork, const std::string& path, int width, int height);
    Artwork Read(const std::string& file, const Stamp& stamp) const;
    void KeepWithinBudget(const std::string& keep);

    std::uintmax_t budget_;
    std::filesystem::path root_;
    std::map<std::string, Artwork> loaded_;
    std::uintmax_t bytes_ = 0;
    std::uint64_t uses_ = 0;
};

}  // namespace halden::engine
