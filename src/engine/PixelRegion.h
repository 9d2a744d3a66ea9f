// A set of device pixels made of boxes (a Cairo region): what a frame must
// redraw, or what covers leave of a fill.
#pragma once

#include <cairo.h>

#include <memory>

#include "engine/PixelBox.h"

namespace halden::engine {

class PixelRegion {
  public:
    PixelRegion() : region_(cairo_region_create(), cairo_region_destroy) {}
    explicit PixelRegion(const PixelBox& box);

    void Add(const PixelBox& box);
    void Add(const PixelRegion& other);
    void Subtract(const PixelBox& box);
    bool Empty() const { return cairo_region_is_empty(region_.get()); }
    bool Overlaps(const PixelBox& box) const;
    // The pixels of the region's boxes, added up.
    long long Area() const;
    PixelBox Extents() const;
    int Count() const { return cairo_region_num_rectangles(region_.get()); }
    PixelBox At(int index) const;
    // Narrows the clip of `cr` to the region (in device space).
    void ClipTo(cairo_t* cr) const;

  private:
    std::unique_ptr<cairo_region_t, decltype(&cairo_region_destroy)> region_;
};

}  // namespace halden::engine
