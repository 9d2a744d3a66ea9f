// Regions of device pixels over Cairo's regions.
#include "engine/PixelRegion.h"

namespace halden::engine {

namespace {

// Cairo takes a corner and a size where a box holds two corners: {2, 3, 10, 7} becomes x 2, y 3,
// width 8, height 4. An inside-out box would give a negative size, so callers test Empty() first.
cairo_rectangle_int_t Rectangle(const PixelBox& box) {
    return {box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
}

}  // namespace

PixelRegion::PixelRegion(const PixelBox& box) : PixelRegion() {
    Add(box);
}

void PixelRegion::Add(const PixelBox& box) {
    if (!box.Empty()) {
        const cairo_rectangle_int_t rectangle = Rectangle(box);
        cairo_region_union_rectangle(region_.get(), &rectangle);
    }
}

void PixelRegion::Add(const PixelRegion& other) {
    cairo_region_union(region_.get(), other.region_.get());
}

void PixelRegion::Subtract(const PixelBox& box) {
    if (!box.Empty()) {
        const cairo_rectangle_int_t rectangle = Rectangle(box);
        cairo_region_subtract_rectangle(region_.get(), &rectangle);
    }
}

bool PixelRegion::Overlaps(const PixelBox& box) const {
    if (box.Empty()) {
        return false;
    }
    const cairo_rectangle_int_t rectangle = Rectangle(box);
    // A box wholly inside the region and one partly inside both count; only OUT means no shared
    // pixel.
    return cairo_region_contains_rectangle(region_.get(), &rectangle) != CAIRO_REGION_OVERLAP_OUT;
}

// Cairo keeps a region's rectangles disjoint, so the sum counts each pixel once: two 10 by 10
// boxes overlapping by half give 150, not 200.
long long PixelRegion::Area() const {
    long long area = 0;
    for (int i = 0; i < Count(); ++i) {
        area += At(i).Area();
    }
    return area;
}

PixelBox PixelRegion::Extents() const {
    cairo_rectangle_int_t extents;
    cairo_region_get_extents(region_.get(), &extents);
    return {extents.x, extents.y, extents.x + extents.width, extents.y + extents.height};
}

// The index runs from 0 to Count() - 1, and an Add or Subtract may renumber the boxes.
PixelBox PixelRegion::At(int index) const {
    cairo_rectangle_int_t box;
    cairo_region_get_rectangle(region_.get(), index, &box);
    return {box.x, box.y, box.x + box.width, box.y + box.height};
}

// The identity matrix stays set on `cr` afterwards. An empty region leaves an empty path, which
// clips everything away.
void PixelRegion::ClipTo(cairo_t* cr) const {
    cairo_identity_matrix(cr);
    for (int i = 0; i < Count(); ++i) {
        const PixelBox box = At(i);
        cairo_rectangle(cr, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
    }
    cairo_clip(cr);
}

}  // namespace halden::engine
