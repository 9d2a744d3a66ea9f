// What a map view shows: its centre, its zoom (fractional while a pinch is
// under way), the size of the view, and the ranges that bound both. Points
// of the view are reference units from its top left. A world pixel takes
// kViewScale reference units: the 1080-unit screen is a phone of about
// twice the density of a 256-pixel tile, so tiles are shown 512 units wide.
#pragma once

#include <vector>

#include "engine/Vector2.h"
#include "platform/MapView.h"
#include "platform/TileKey.h"
#include "platform/WebMercator.h"

namespace halden::platform {

class MapCamera {
  public:
    static constexpr double kViewScale = 2;

    void SetViewSize(engine::Vector2 size) { size_ = size; }
    // Shows the map with its centre on a grid of `units` view units (0: off),
    // so that any two views at one zoom lie whole grid steps apart: a pan
    // then moves the picture by whole device pixels, which can be shifted
    // rather than painted again. The centre itself keeps every fraction of
    // a move; only what is shown of it is rounded, by at most half a step.
    void SetPixelGrid(double units) { grid_ = units; }
    engine::Vector2 ViewSize() const { return size_; }

    engine::Vector2 Center() const;
    void SetCenter(double longitude, double latitude);
    double Zoom() const { return zoom_; }
    void SetZoom(double zoom);
    // Zooms keeping the position under the view point `anchor` where it is.
    void ZoomAround(double zoom, engine::Vector2 anchor);
    // Zooms and moves so that `place` (world pixels of zoom 0) stands under
    // the view point `at`: the map held between two fingers.
    void PlaceUnder(WorldPoint place, double zoom, engine::Vector2 at);
    // The world point (world pixels of zoom 0) under a view point.
    WorldPoint PlaceAt(engine::Vector2 viewPoint) const;
    // Moves the map with a finger: the map follows `delta` view units.
    void Pan(engine::Vector2 delta);

    void SetZoomRange(const ZoomRange& range);
    void SetPositionRange(const PositionRange& range);
    double MinZoom() const;
    double MaxZoom() const;

    engine::Vector2 ToView(engine::Vector2 position) const;
    // The same in double precision: what the map paints, so that a pan of
    // whole units moves every painted point by exactly as much.
    WorldPoint ViewPoint(engine::Vector2 position) const;
    engine::Vector2 ToPosition(engine::Vector2 viewPoint) const;

    // The whole level tiles are drawn from, and the tiles of it that cover
    // the view, nearest the centre first.
    int TileZoom() const;
    std::vector<TileKey> VisibleTiles() const;
    // Where a tile of TileZoom lands in the view: its top left and its side.
    engine::Vector2 TileOrigin(const TileKey& key) const;
    double TileSide() const;
    // The centre shown, in world pixels of the current zoom.
    WorldPoint CenterWorld() const;

  private:
    void Clamp();
    // The centre shown, in world pixels of `zoom`.
    WorldPoint CenterWorldAt(double zoom) const;

    engine::Vector2 size_{1080, 1920};
    double longitude_ = 0;
    double latitude_ = 0;
    double zoom_ = 1;
    double grid_ = 0;
    ZoomRange zoomRange_;
    PositionRange positionRange_;
};

}  // namespace halden::platform
