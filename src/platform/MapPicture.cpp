// The map's kept picture.
#include "platform/MapPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace halden::platform {

namespace {

// A shift this close to whole pixels is taken as whole.
constexpr double kWhole = 1e-4;

bool Whole(double value, int& whole) {
    whole = static_cast<int>(std::lround(value));
    return std::abs(value - whole) < kWhole;
}

int Wrap(int value, int size) {
    return ((value % size) + size) % size;
}

}  // namespace

void MapPicture::Paint(cairo_t* cr, const MapMarkerLayer::View& view, std::uint64_t content,
                       std::uint64_t looks, const std::vector<Area>& changed,
                       const Painter& painter) {
    cairo_matrix_t device;
    cairo_get_matrix(cr, &device);
    const Shown now = ShownFor(view, device, content, looks);
    const bool zooming = view.zoom != lastZoom_;
    const bool still = SameView(now, last_);
    lastZoom_ = view.zoom;
    last_ = now;
    if (zooming) {
        DropAhead();
        if (!ShowScaled(cr, now, painter)) {
            Drop();
            painter(cr);
        }
        return;
    }
    if (AheadDone(now)) {
        front_ = std::move(ahead_);
        DropAhead();
    } else if (!SameView(ahead_.shown, now)) {
        DropAhead();
    }
    // Resting at a zoom it was not painted at, the picture stays scaled until
    // the one painted ahead is whole; a move paints it afresh.
    if (front_.surface && still && front_.shown.view.zoom != view.zoom &&
        SameFrame(front_.shown, now) && ShowScaled(cr, now, painter)) {
        return;
    }
    int dx = 0, dy = 0;
    // Painted with other looks, the picture is only copied: strips painted
    // over it would show the markers two ways at once.
    if (front_.surface && changed.size() <= kMostAreas && Shift(now, dx, dy) &&
        (front_.shown.looks == looks || (dx == 0 && dy == 0 && changed.empty()))) {
        ShiftTo(now, dx, dy, changed, painter);
    } else {
        PaintWhole(front_, now, painter);
    }
    CopyInto(cr);
}

bool MapPicture::Behind(const MapMarkerLayer::View& view, std::uint64_t looks, bool rough) const {
    const Shown now = ShownFor(view, last_.device, last_.content, looks);
    return front_.surface && SameView(now, last_) && !AheadDone(now) &&
           (rough || front_.pathsInParts || !SameView(front_.shown, now) ||
            front_.shown.looks != looks);
}

bool MapPicture::PaintAhead(const MapMarkerLayer::View& view, std::uint64_t content,
                            std::uint64_t looks, const Painter& painter) {
    const Shown target = ShownFor(view, last_.device, content, looks);
    if (!ahead_.surface || !SameView(ahead_.shown, target) || ahead_.shown.looks != looks) {
        if (!ahead_.surface ||
            cairo_image_surface_get_width(ahead_.surface.get()) != target.width ||
            cairo_image_surface_get_height(ahead_.surface.get()) != target.height) {
            ahead_.surface.reset(
                cairo_image_surface_create(CAIRO_FORMAT_RGB24, target.width, target.height));
        }
        ahead_.shown = target;
        ahead_.rows = 0;
    }
    if (ahead_.rows >= target.height) {
        return false;
    }
    const int rows = static_cast<int>(std::max(1L, kAheadPixels / target.width));
    const int band = std::min(rows, target.height - ahead_.rows);
    PaintPart(ahead_, painter, 0, ahead_.rows, target.width, band);
    ahead_.rows += band;
    return ahead_.rows >= target.height;
}

bool MapPicture::AheadFor(const MapMarkerLayer::View& view, const cairo_matrix_t& device,
                          std::uint64_t content, std::uint64_t looks) const {
    return view.zoom == lastZoom_ && AheadDone(ShownFor(view, device, content, looks));
}

void MapPicture::DropAhead() {
    ahead_ = {};
}

void MapPicture::Drop() {
    front_ = {};
    ahead_ = {};
}

bool MapPicture::AheadDone(const Shown& now) const {
    return ahead_.surface && ahead_.rows >= ahead_.shown.height && SameView(ahead_.shown, now) &&
           ahead_.shown.looks == now.looks;
}

// What left the view on one side is where the strip uncovered on the other
// goes. The picture goes on showing the markers as it did, but for the
// strips and areas painted again.
void MapPicture::ShiftTo(const Shown& now, int dx, int dy, const std::vector<Area>& changed,
                         const Painter& painter) {
    front_.originX = Wrap(front_.originX - dx, now.width);
    front_.originY = Wrap(front_.originY - dy, now.height);
    const std::uint64_t looks = front_.shown.looks;
    front_.shown = now;
    front_.shown.looks = looks;
    if (dx != 0 &&
        PaintPart(front_, painter, dx > 0 ? 0 : now.width + dx, 0, std::abs(dx), now.height)) {
        front_.pathsInParts = true;
    }
    if (dy != 0 &&
        PaintPart(front_, painter, 0, dy > 0 ? 0 : now.height + dy, now.width, std::abs(dy))) {
        front_.pathsInParts = true;
    }
    for (const Area& area : changed) {
        PaintArea(painter, area);
    }
}

void MapPicture::CopyInto(cairo_t* cr) const {
    const Shown& shown = front_.shown;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (const Piece& piece : Pieces(front_)) {
        const int x = shown.left + piece.x, y = shown.top + piece.y;
        cairo_set_source_surface(cr, front_.surface.get(), x - piece.surfaceX, y - piece.surfaceY);
        cairo_rectangle(cr, x, y, piece.width, piece.height);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// The picture kept at rest, scaled to the view while the zoom moves: one
// rough copy where painting the map's tiles and markers would cost several
// times as much. What the scaled picture leaves of the view (the zoom went
// out) is painted as usual around it. A world point shown at view point v0
// stands at s·v0 + t at a zoom s times as large (as for the marker layer),
// so a picture pixel p stands at device pixel s·(p + left) + (1 − s)·x0 +
// xx·t.
bool MapPicture::ShowScaled(cairo_t* cr, const Shown& now, const Painter& painter) {
    const Shown& was = front_.shown;
    if (!front_.surface || !SameFrame(now, was)) {
        return false;
    }
    Unwrap();
    const double s = std::exp2(now.view.zoom - was.view.zoom), k = now.view.viewScale;
    const double tx =
        now.view.size.x / 2 * (1 - s) + (s * was.view.centre.x - now.view.centre.x) * k;
    const double ty =
        now.view.size.y / 2 * (1 - s) + (s * was.view.centre.y - now.view.centre.y) * k;
    const double left = s * was.left + (1 - s) * now.device.x0 + now.device.xx * tx;
    const double top = s * was.top + (1 - s) * now.device.y0 + now.device.yy * ty;
    const double right = left + s * was.width, bottom = top + s * was.height;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, now.left, now.top, now.width, now.height);
    cairo_clip(cr);
    if (left > now.left || top > now.top || right < now.left + now.width ||
        bottom < now.top + now.height) {
        // Every pixel the picture does not cover whole.
        cairo_save(cr);
        cairo_rectangle(cr, now.left, now.top, now.width, now.height);
        cairo_rectangle(cr, std::ceil(left), std::ceil(top),
                        std::max(0.0, std::floor(right) - std::ceil(left)),
                        std::max(0.0, std::floor(bottom) - std::ceil(top)));
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(cr);
        cairo_set_matrix(cr, &now.device);
        painter(cr);
        cairo_restore(cr);
    }
    cairo_translate(cr, left, top);
    cairo_scale(cr, s, s);
    cairo_set_source_surface(cr, front_.surface.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_FAST);
    // Each pixel whole from the picture or from the map around it.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_rectangle(cr, 0, 0, was.width, was.height);
    cairo_fill(cr);
    cairo_restore(cr);
    return true;
}

// The picture laid from the surface's top left, so that it scales as one.
void MapPicture::Unwrap() {
    if (front_.originX == 0 && front_.originY == 0) {
        return;
    }
    const Shown& shown = front_.shown;
    engine::CairoSurfacePtr laid(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, shown.width, shown.height));
    cairo_t* cr = cairo_create(laid.get());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (const Piece& piece : Pieces(front_)) {
        cairo_set_source_surface(cr, front_.surface.get(), piece.x - piece.surfaceX,
                                 piece.y - piece.surfaceY);
        cairo_rectangle(cr, piece.x, piece.y, piece.width, piece.height);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    front_.surface = std::move(laid);
    front_.originX = front_.originY = 0;
}

MapPicture::Shown MapPicture::ShownFor(const MapMarkerLayer::View& view,
                                       const cairo_matrix_t& device, std::uint64_t content,
                                       std::uint64_t looks) {
    Shown shown{view, device, content, looks};
    double left = 0, top = 0, right = view.size.x, bottom = view.size.y;
    cairo_matrix_transform_point(&device, &left, &top);
    cairo_matrix_transform_point(&device, &right, &bottom);
    shown.left = static_cast<int>(std::floor(left));
    shown.top = static_cast<int>(std::floor(top));
    shown.width = std::max(1, static_cast<int>(std::ceil(right)) - shown.left);
    shown.height = std::max(1, static_cast<int>(std::ceil(bottom)) - shown.top);
    return shown;
}

bool MapPicture::SameFrame(const Shown& a, const Shown& b) {
    return a.content == b.content && a.view.viewScale == b.view.viewScale &&
           a.view.size == b.view.size && a.device.xx == b.device.xx && a.device.yy == b.device.yy &&
           a.device.xy == 0 && a.device.yx == 0 && a.device.x0 == b.device.x0 &&
           a.device.y0 == b.device.y0;
}

bool MapPicture::SameView(const Shown& a, const Shown& b) {
    return SameFrame(a, b) && a.view.zoom == b.view.zoom && a.view.centre.x == b.view.centre.x &&
           a.view.centre.y == b.view.centre.y;
}

// A world point stands at view point (w − C)·k + size/2, so a new centre
// moves everything by (C0 − C1)·k view units: whole in view units, so that
// tiles placed on whole units move alike, and whole in device pixels.
bool MapPicture::Shift(const Shown& now, int& dx, int& dy) const {
    const Shown& was = front_.shown;
    if (!SameFrame(now, was) || now.view.zoom != was.view.zoom) {
        return false;
    }
    const double unitsX = (was.view.centre.x - now.view.centre.x) * now.view.viewScale;
    const double unitsY = (was.view.centre.y - now.view.centre.y) * now.view.viewScale;
    int wholeX = 0, wholeY = 0;
    return Whole(unitsX, wholeX) && Whole(unitsY, wholeY) && Whole(unitsX * now.device.xx, dx) &&
           Whole(unitsY * now.device.yy, dy) && std::abs(dx) < now.width &&
           std::abs(dy) < now.height;
}

cairo_matrix_t MapPicture::PictureMatrix(const Shown& now) {
    cairo_matrix_t matrix = now.device;
    matrix.x0 -= now.left;
    matrix.y0 -= now.top;
    return matrix;
}

void MapPicture::PaintWhole(Kept& picture, const Shown& now, const Painter& painter) {
    if (!picture.surface || cairo_image_surface_get_width(picture.surface.get()) != now.width ||
        cairo_image_surface_get_height(picture.surface.get()) != now.height) {
        picture.surface.reset(
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, now.width, now.height));
    }
    picture.originX = picture.originY = 0;
    picture.shown = now;
    picture.pathsInParts = false;
    cairo_t* cr = cairo_create(picture.surface.get());
    const cairo_matrix_t matrix = PictureMatrix(now);
    cairo_set_matrix(cr, &matrix);
    painter(cr);
    cairo_destroy(cr);
}

void MapPicture::PaintArea(const Painter& painter, const Area& area) {
    const Shown& now = front_.shown;
    const cairo_matrix_t matrix = PictureMatrix(now);
    double left = area.x, top = area.y, right = area.x + area.width, bottom = area.y + area.height;
    cairo_matrix_transform_point(&matrix, &left, &top);
    cairo_matrix_transform_point(&matrix, &right, &bottom);
    const int x = std::max(0, static_cast<int>(std::floor(left)));
    const int y = std::max(0, static_cast<int>(std::floor(top)));
    const int width = std::min(now.width, static_cast<int>(std::ceil(right))) - x;
    const int height = std::min(now.height, static_cast<int>(std::ceil(bottom))) - y;
    if (width > 0 && height > 0 && PaintPart(front_, painter, x, y, width, height)) {
        front_.pathsInParts = true;
    }
}

// Painted once into a strip of its own and copied into the pieces of the
// surface it falls on: the map is painted once, wherever the picture wraps.
// The strip is painted a little wider than it is copied: paths cut at the
// edge of what is painted come out a shade different near the cut, and the
// cut must lie where the picture's other pixels are kept.
bool MapPicture::PaintPart(Kept& picture, const Painter& painter, int x, int y, int width,
                           int height) {
    const Shown& now = picture.shown;
    const int left = std::max(0, x - kBleed), top = std::max(0, y - kBleed);
    const int right = std::min(now.width, x + width + kBleed);
    const int bottom = std::min(now.height, y + height + kBleed);
    // Columns and rows each in a strip of their own, no larger than they
    // need: the fresh memory of a strip of the view's size would cost the
    // first pan its first touch, several milliseconds.
    engine::CairoSurfacePtr& surface = strips_[right - left < bottom - top ? 0 : 1];
    const int width0 = surface ? cairo_image_surface_get_width(surface.get()) : 0;
    const int height0 = surface ? cairo_image_surface_get_height(surface.get()) : 0;
    if (width0 < right - left || height0 < bottom - top) {
        surface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(width0, right - left),
                                                 std::max(height0, bottom - top)));
    }
    cairo_t* strip = cairo_create(surface.get());
    cairo_rectangle(strip, 0, 0, right - left, bottom - top);
    cairo_clip(strip);
    cairo_matrix_t matrix = PictureMatrix(now);
    matrix.x0 -= left;
    matrix.y0 -= top;
    cairo_set_matrix(strip, &matrix);
    const bool paths = painter(strip);
    cairo_destroy(strip);
    cairo_t* cr = cairo_create(picture.surface.get());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (const Piece& piece : Pieces(picture)) {
        const int fromX = std::max(x, piece.x), fromY = std::max(y, piece.y);
        const int toX = std::min(x + width, piece.x + piece.width);
        const int toY = std::min(y + height, piece.y + piece.height);
        if (fromX >= toX || fromY >= toY) {
            continue;
        }
        const int offsetX = piece.surfaceX - piece.x, offsetY = piece.surfaceY - piece.y;
        cairo_set_source_surface(cr, surface.get(), left + offsetX, top + offsetY);
        cairo_rectangle(cr, fromX + offsetX, fromY + offsetY, toX - fromX, toY - fromY);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    return paths;
}

// The picture's columns [0, width − originX) lie from originX on, the rest
// from 0; rows alike.
std::vector<MapPicture::Piece> MapPicture::Pieces(const Kept& picture) {
    const int width = picture.shown.width, height = picture.shown.height;
    const int originX = picture.originX, originY = picture.originY;
    const int columns[2][3] = {{0, width - originX, originX}, {width - originX, originX, 0}};
    const int rows[2][3] = {{0, height - originY, originY}, {height - originY, originY, 0}};
    std::vector<Piece> pieces;
    for (const auto& column : columns) {
        for (const auto& row : rows) {
            if (column[1] > 0 && row[1] > 0) {
                pieces.push_back({column[0], row[0], column[1], row[1], column[2], row[2]});
            }
        }
    }
    return pieces;
}

}  // namespace halden::platform
