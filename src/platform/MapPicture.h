// The map's last picture (tiles, lines, the user's position and the markers;
// not the attribution, which stays put) kept in the view's device pixels.
// A frame in which nothing on the map changed is one copy of it; a pan of
// whole pixels at one zoom paints only the strips the pan uncovered. The
// picture wraps round its surface, so that a pan moves no pixels: it moves
// where the picture begins, and the strips are painted over what left the
// view. While the zoom moves, the picture kept at rest is shown scaled.
// Anything else paints it whole. The picture is opaque: the map is painted
// over the sea.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/GObjectPtr.h"
#include "platform/MapMarkerLayer.h"

namespace halden::platform {

class MapPicture {
  public:
    // Paints the map into a context whose user space is the map's view,
    // clipped to what must be painted.
    using Painter = std::function<void(cairo_t*)>;

    // A rectangle of the map's view in reference units.
    using Area = MapMarkerLayer::Area;
    // More areas changed than this in one frame: the picture is painted whole.
    static constexpr std::size_t kMostAreas = 4;
    // Pixels painted beyond each side of a part, and thrown away.
    static constexpr int kBleed = 16;

    // Paints the map into `cr` (user space: the map's view) through the kept
    // picture, painting again the `changed` areas (tiles that arrived,
    // markers drawn again) and what a pan uncovered. `content` changes
    // whenever anything else on the map would be painted differently at
    // the same view. While the zoom changes from frame to frame it shows the
    // picture kept at rest scaled (the map painted only around it), or
    // paints straight into the frame once the content changed meanwhile.
    void Paint(cairo_t* cr, const MapMarkerLayer::View& view, std::uint64_t content,
               const std::vector<Area>& changed, const Painter& painter);
    void Drop() { surface_.reset(); }

  private:
    // What the picture shows, and where its pixels stand in the frame's.
    struct Shown {
        MapMarkerLayer::View view;
        cairo_matrix_t device{};
        std::uint64_t content = 0;
        int left = 0, top = 0, width = 0, height = 0;
    };
    static Shown ShownFor(const MapMarkerLayer::View& view, const cairo_matrix_t& device,
                          std::uint64_t content);
    // A rectangle of the picture and where it lies in the surface.
    struct Piece {
        int x = 0, y = 0, width = 0, height = 0;
        int surfaceX = 0, surfaceY = 0;
    };
    // The whole device pixels the picture moved by since it was painted,
    // when the frame can be had by shifting it.
    bool Shift(const Shown& now, int& dx, int& dy) const;
    bool SameFrame(const Shown& now) const;
    bool ShowScaled(cairo_t* cr, const Shown& now, const Painter& painter);
    void Unwrap();
    void PaintWhole(const Shown& now, const Painter& painter);
    void PaintArea(const Shown& now, const Painter& painter, const Area& area);
    // Paints the picture's rectangle (x, y, width, height) into the surface.
    void PaintPart(const Shown& now, const Painter& painter, int x, int y, int width, int height);
    // The picture's rectangles that lie unbroken in the surface.
    std::vector<Piece> Pieces() const;
    // `now`'s user → device matrix for the picture's own pixels.
    static cairo_matrix_t PictureMatrix(const Shown& now);

    engine::CairoSurfacePtr surface_;
    engine::CairoSurfacePtr strip_;
    int originX_ = 0, originY_ = 0;  // where the picture's top left lies in the surface
    Shown shown_;
    double lastZoom_ = -1;
};

}  // namespace halden::platform
