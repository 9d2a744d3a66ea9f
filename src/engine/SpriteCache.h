// The artwork of sprites, read once per file: SVG through librsvg, PNG
// through Cairo. A file that cannot be read is logged once and then drawn as
// nothing.
#pragma once

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/GObjectPtr.h"

namespace halden::engine {

class SpriteCache {
  public:
    // Relative artwork paths are read from here.
    void SetAssetRoot(std::filesystem::path root) { root_ = std::move(root); }

    // Draws the artwork into (0, 0, width, height) of the current user space.
    bool Draw(cairo_t* cr, const std::string& path, double width, double height);

  private:
    struct Artwork {
        GObjectPtr<RsvgHandle> svg;
        CairoSurfacePtr png;
    };
    const Artwork& Load(const std::string& path);

    std::filesystem::path root_;
    std::map<std::string, Artwork> loaded_;
};

}  // namespace halden::engine
