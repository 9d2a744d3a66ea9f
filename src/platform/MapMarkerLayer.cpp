// The map's marker layer.
#include "platform/MapMarkerLayer.h"

#include <cmath>

namespace halden::platform {

namespace {

// A placement this close to whole device pixels is copied pixel for pixel.
constexpr double kWhole = 1e-3;

bool NearWhole(double value) {
    return std::abs(value - std::round(value)) < kWhole;
}

bool SameView(const MapMarkerLayer::View& a, const MapMarkerLayer::View& b) {
    return a.centre.x == b.centre.x && a.centre.y == b.centre.y && a.zoom == b.zoom &&
           a.viewScale == b.viewScale && a.size == b.size;
}

}  // namespace

void MapMarkerLayer::Paint(cairo_t* cr, const View& view, std::uint64_t markers,
                           const Painter& painter) {
    cairo_matrix_t device;
    cairo_get_matrix(cr, &device);
    const bool stale = !surface_ || markers != markers_ || device.xx != device_.xx ||
                       device.yy != device_.yy || device.xy != 0 || device.yx != 0 ||
                       view.viewScale != drawn_.viewScale || !(view.size == drawn_.size);
    Placement placement = stale ? Placement{} : PlacementFor(view, device);
    if (!placement.covers) {
        Draw(cr, view, markers, painter);
        placement = PlacementFor(view, device);
    }
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_translate(cr, placement.x, placement.y);
    cairo_scale(cr, placement.scale, placement.scale);
    cairo_set_source_surface(cr, surface_.get(), 0, 0);
    // Nearest pixels for a scaled layer too: it stands only while the zoom
    // changes, and smoothing the whole view would cost more than the frame.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    rough_ = !placement.exact;
    painted_ = view;
}

bool MapMarkerLayer::Sharpen(const View& view) {
    if (!rough_ || !surface_ || !SameView(view, painted_)) {
        return false;
    }
    Drop();
    rough_ = false;
    return true;
}

// A world point w of the layer's zoom was drawn at view point v0 = (w − C0)·k
// + size/2; at zoom z it stands at s·w with s = 2^(z − z0), so its view
// point is s·v0 + t, and in device pixels the layer maps by scale s and a
// translation through the two frames' device matrices.
MapMarkerLayer::Placement MapMarkerLayer::PlacementFor(const View& view,
                                                       const cairo_matrix_t& device) const {
    Placement placement;
    placement.scale = std::exp2(view.zoom - drawn_.zoom);
    const double s = placement.scale, k = view.viewScale;
    const double tx = view.size.x / 2 * (1 - s) + (s * drawn_.centre.x - view.centre.x) * k;
    const double ty = view.size.y / 2 * (1 - s) + (s * drawn_.centre.y - view.centre.y) * k;
    placement.x = s * (left_ - device_.x0) + device.xx * tx + device.x0;
    placement.y = s * (top_ - device_.y0) + device.yy * ty + device.y0;
    if (s == 1) {
        placement.exact = NearWhole(placement.x) && NearWhole(placement.y);
        // A pan of a fraction of a pixel is shown to the nearest whole one.
        placement.x = std::round(placement.x);
        placement.y = std::round(placement.y);
    }
    const double viewLeft = device.x0, viewTop = device.y0;
    const double viewRight = viewLeft + device.xx * view.size.x;
    const double viewBottom = viewTop + device.yy * view.size.y;
    placement.covers = placement.x <= viewLeft && placement.y <= viewTop &&
                       placement.x + s * width_ >= viewRight &&
                       placement.y + s * height_ >= viewBottom;
    return placement;
}

void MapMarkerLayer::Draw(cairo_t* cr, const View& view, std::uint64_t markers,
                          const Painter& painter) {
    cairo_get_matrix(cr, &device_);
    left_ = std::floor(device_.x0) - kMargin;
    top_ = std::floor(device_.y0) - kMargin;
    const int width = static_cast<int>(std::ceil(device_.xx * view.size.x)) + 2 * kMargin + 1;
    const int height = static_cast<int>(std::ceil(device_.yy * view.size.y)) + 2 * kMargin + 1;
    if (!surface_ || width != width_ || height != height_) {
        surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
        width_ = width;
        height_ = height;
    }
    cairo_t* layer = cairo_create(surface_.get());
    cairo_set_operator(layer, CAIRO_OPERATOR_CLEAR);
    cairo_paint(layer);
    cairo_set_operator(layer, CAIRO_OPERATOR_OVER);
    // The same device pixels as the frame's, moved to the layer's origin, so
    // that each marker falls on the same fraction of a pixel as drawn alone.
    cairo_matrix_t matrix = device_;
    matrix.x0 -= left_;
    matrix.y0 -= top_;
    cairo_set_matrix(layer, &matrix);
    painter(layer);
    cairo_destroy(layer);
    drawn_ = view;
    markers_ = markers;
}

}  // namespace halden::platform
