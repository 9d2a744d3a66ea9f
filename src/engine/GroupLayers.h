// The pictures of translucent groups kept between frames: each group's items
// drawn at full opacity into a surface over the device pixels they touch,
// with a signature of everything that decides those pixels. While only the
// group's alpha changes (a fade), the next frames lay the same pixels on
// again instead of drawing every item of the group; a group faded out and
// back in unchanged finds its picture still there.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "engine/GObjectPtr.h"
#include "engine/PixelBox.h"

namespace halden::engine {

class Node;

class GroupLayers {
  public:
    // The surface of `group` over `box`, whose device offset puts its first
    // pixel at the box's corner, and whether it holds the picture `signature`
    // stands for already (anywhere, when `movable`: moved by whole pixels,
    // the pixels are the same); if not, it is cleared, for that picture to be
    // drawn.
    struct Use {
        cairo_surface_t* surface = nullptr;
        bool drawn = false;
    };
    Use Take(const Node* group, const PixelBox& box, std::uint64_t signature, bool movable);
    // The layer of `group` holds stand-ins of its final picture: it is
    // drawn again in the next frame.
    void Spoil(const Node* group);
    // Ends a frame: beyond the few kept, the least recently used go.
    void EndFrame();
    void Forget() { layers_.clear(); }

  private:
    // Fades come one or two at a time (a cross-fade, a panel over a list);
    // a full-screen layer is 8 MB at 1080 × 1920.
    static constexpr size_t kMostKept = 4;

    struct Layer {
        const Node* group = nullptr;
        PixelBox box;
        std::uint64_t signature = 0;
        std::uint64_t used = 0;
        bool spoilt = false;
        CairoSurfacePtr surface;
    };

    std::vector<Layer> layers_;
    std::uint64_t frame_ = 0;
};

}  // namespace halden::engine
