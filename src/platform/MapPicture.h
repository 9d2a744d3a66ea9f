// The map's last picture (tiles, lines, the user's position and the markers;
// not the attribution, which stays put) kept in the view's device pixels.
// A frame in which nothing on the map changed is one copy of it; a pan of
// whole pixels at one zoom paints only the strips the pan uncovered. The
// picture wraps round its surface, so that a pan moves no pixels: it moves
// where the picture begins, and the strips are painted over what left the
// view. While the zoom moves, the picture kept at rest is shown scaled.
//
// What a picture painted whole would cost a frame is painted ahead instead,
// between frames, a band at a time, into a second picture that takes the
// first one's place once it is whole: the view at rest at a new zoom (shown
// scaled meanwhile), markers drawn again, ancestors drawn roughly. Anything
// else (a line, the map type, the user's position) paints it whole at once.
// The picture is opaque: the map is painted over the sea.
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
    // clipped to what must be painted; says whether it drew a path (an
    // outline, a line) within the clip. The rasteriser rounds a path's
    // edges by every edge in the same pixel row, the clip's own included,
    // so a path painted under one clip may differ from the same path painted
    // whole by a few levels along its flatter edges.
    using Painter = std::function<bool(cairo_t*)>;

    // A rectangle of the map's view in reference units.
    struct Area {
        double x = 0, y = 0, width = 0, height = 0;
    };
    // More areas changed than this in one frame: the picture is painted whole.
    static constexpr std::size_t kMostAreas = 4;
    // Pixels painted beyond each side of a part, and thrown away.
    static constexpr int kBleed = 16;
    // Pixels of the picture painted ahead between two frames (a band of
    // whole rows, at least one).
    static constexpr long kAheadPixels = 1L << 18;

    // Paints the map into `cr` (user space: the map's view) through the kept
    // picture, painting again the `changed` areas (tiles that arrived) and
    // what a pan uncovered. `content` changes whenever anything else on the
    // map would be painted differently at the same view, and the picture is
    // then painted whole; `looks` changes with the markers' layer, which the
    // picture shows late: until a picture painted ahead with the new looks
    // is whole, it shows what it showed. While the zoom changes from frame
    // to frame, or at rest at a zoom the picture was not painted at, it shows
    // the picture scaled (the map painted only around it), or paints straight
    // into the frame once the content changed meanwhile.
    void Paint(cairo_t* cr, const MapMarkerLayer::View& view, std::uint64_t content,
               std::uint64_t looks, const std::vector<Area>& changed, const Painter& painter);
    // Whether the view rests where the last frame painted it and the picture
    // shown there is not what painting it afresh would give: painted at
    // another zoom, with other `looks`, `rough` (some of it painted roughly)
    // or with paths painted part by part, and no picture painted ahead has
    // caught up with it yet.
    bool Behind(const MapMarkerLayer::View& view, std::uint64_t looks, bool rough) const;
    // Paints the next band of the picture `view` shows with `content` and
    // `looks` ahead, between frames, in the last frame's device pixels;
    // true when that band completes it: the next Paint at that view shows it.
    bool PaintAhead(const MapMarkerLayer::View& view, std::uint64_t content, std::uint64_t looks,
                    const Painter& painter);
    // Whether the next Paint at `view` in device pixels `device` with
    // `content` and `looks` shows the picture painted ahead.
    bool AheadFor(const MapMarkerLayer::View& view, const cairo_matrix_t& device,
                  std::uint64_t content, std::uint64_t looks) const;
    // Forgets what was painted ahead (it was painted from what is gone).
    void DropAhead();
    void Drop();

  private:
    // What a picture shows, and where its pixels stand in the frame's.
    struct Shown {
        MapMarkerLayer::View view;
        cairo_matrix_t device{};
        std::uint64_t content = 0;
        std::uint64_t looks = 0;
        int left = 0, top = 0, width = 0, height = 0;
    };
    static Shown ShownFor(const MapMarkerLayer::View& view, const cairo_matrix_t& device,
                          std::uint64_t content, std::uint64_t looks);
    // A picture: its surface, where its top left lies in the surface, what
    // it shows, painted ahead, how many rows of it are painted, and whether
    // a part painted on its own since it was painted whole drew paths.
    struct Kept {
        engine::CairoSurfacePtr surface;
        int originX = 0, originY = 0;
        Shown shown;
        int rows = 0;
        bool pathsInParts = false;
    };
    // A rectangle of a picture and where it lies in the surface.
    struct Piece {
        int x = 0, y = 0, width = 0, height = 0;
        int surfaceX = 0, surfaceY = 0;
    };
    // The same content in the same view size and device pixels.
    static bool SameFrame(const Shown& a, const Shown& b);
    // The same frame of the same view (looks aside).
    static bool SameView(const Shown& a, const Shown& b);
    bool AheadDone(const Shown& now) const;
    // The whole device pixels the picture moved by since it was painted,
    // when the frame can be had by shifting it.
    bool Shift(const Shown& now, int& dx, int& dy) const;
    bool ShowScaled(cairo_t* cr, const Shown& now, const Painter& painter);
    void ShiftTo(const Shown& now, int dx, int dy, const std::vector<Area>& changed,
                 const Painter& painter);
    void Unwrap();
    void CopyInto(cairo_t* cr) const;
    static void PaintWhole(Kept& picture, const Shown& now, const Painter& painter);
    void PaintArea(const Painter& painter, const Area& area);
    // Paints the rectangle (x, y, width, height) of `picture` into its
    // surface; whether the painter drew paths there.
    bool PaintPart(Kept& picture, const Painter& painter, int x, int y, int width, int height);
    // The rectangles of `picture` that lie unbroken in its surface.
    static std::vector<Piece> Pieces(const Kept& picture);
    // `now`'s user → device matrix for the picture's own pixels.
    static cairo_matrix_t PictureMatrix(const Shown& now);

    Kept front_;                         // the picture shown
    Kept ahead_;                         // the picture painted ahead
    engine::CairoSurfacePtr strips_[2];  // where columns and rows are painted
    Shown last_;                         // what the last frame showed
    double lastZoom_ = -1;
};

}  // namespace halden::platform
