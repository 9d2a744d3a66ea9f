// What a map view shows.
#include "platform/MapCamera.h"

#include <algorithm>
#include <cmath>

namespace halden::platform {

engine::Vector2 MapCamera::Center() const {
    return {static_cast<float>(longitude_), static_cast<float>(latitude_)};
}

void MapCamera::SetCenter(double longitude, double latitude) {
    longitude_ = longitude;
    latitude_ = latitude;
    Clamp();
}

void MapCamera::SetZoom(double zoom) {
    zoom_ = std::clamp(zoom, MinZoom(), MaxZoom());
}

// In world pixels throughout: positions as floats would shift the map a
// little at every step of a pinch.
void MapCamera::ZoomAround(double zoom, engine::Vector2 anchor) {
    // PlaceAt is evaluated with the old zoom, before PlaceUnder changes it; that is what keeps the
    // anchor still.
    PlaceUnder(PlaceAt(anchor), zoom, anchor);
}

// Moves the centre so that `place`, in world pixels at zoom 0 as PlaceAt returns it, appears at
// view point `at`.
void MapCamera::PlaceUnder(WorldPoint place, double zoom, engine::Vector2 at) {
    // The zoom is set first and zoom_ used from here on, as the range may have limited the
    // requested value.
    SetZoom(zoom);
    const double scale = std::exp2(zoom_);
    WebMercator::ToPosition({place.x * scale - (at.x - size_.x / 2) / kViewScale,
                             place.y * scale - (at.y - size_.y / 2) / kViewScale},
                            zoom_, longitude_, latitude_);
    // At the edge of the position range this can shift the centre, and the place then no longer
    // lies exactly under the point.
    Clamp();
}

// Dividing by two to the power of the zoom makes the result independent of the zoom: at zoom 2, a
// centre at world pixel 1024 gives 256 for the middle of the view.
WorldPoint MapCamera::PlaceAt(engine::Vector2 viewPoint) const {
    const WorldPoint centre = CenterWorld();
    const double scale = std::exp2(-zoom_);
    return {(centre.x + (viewPoint.x - size_.x / 2) / kViewScale) * scale,
            (centre.y + (viewPoint.y - size_.y / 2) / kViewScale) * scale};
}

void MapCamera::Pan(engine::Vector2 delta) {
    // Starts from the exact centre, not the one CenterWorld rounds to the grid; otherwise drags
    // smaller than half a grid step would be rounded away each time and never add up.
    const WorldPoint centre = WebMercator::ToWorld(longitude_, latitude_, zoom_);
    // The map follows the finger, so the centre moves the opposite way.
    WebMercator::ToPosition({centre.x - delta.x / kViewScale, centre.y - delta.y / kViewScale},
                            zoom_, longitude_, latitude_);
    Clamp();
}

void MapCamera::SetZoomRange(const ZoomRange& range) {
    zoomRange_ = range;
    SetZoom(zoom_);
}

void MapCamera::SetPositionRange(const PositionRange& range) {
    positionRange_ = range;
    Clamp();
}

double MapCamera::MinZoom() const {
    // Of the two lower bounds the stricter one wins; MaxZoom does the same with the upper ones.
    return std::max(zoomRange_.minimum, zoomRange_.lowerLimit);
}

double MapCamera::MaxZoom() const {
    // Never below MinZoom, even if the ranges contradict each other, because std::clamp in SetZoom
    // requires ordered bounds.
    return std::max(MinZoom(),
                    static_cast<double>(std::min(zoomRange_.maximum, zoomRange_.upperLimit)));
}

WorldPoint MapCamera::CenterWorld() const {
    return CenterWorldAt(zoom_);
}

WorldPoint MapCamera::CenterWorldAt(double zoom) const {
    WorldPoint centre = WebMercator::ToWorld(longitude_, latitude_, zoom_);
    // The grid is given in view units, hence the division; zero or less turns the rounding off.
    if (grid_ > 0) {
        const double step = grid_ / kViewScale;
        centre = {std::round(centre.x / step) * step, std::round(centre.y / step) * step};
    }
    // The rounding is done at the current zoom and the result scaled afterwards, so tiles and
    // positions are laid out from the same centre. One zoom level up doubles the coordinates.
    const double scale = std::exp2(zoom - zoom_);
    return {centre.x * scale, centre.y * scale};
}

void MapCamera::Clamp() {
    longitude_ =
        std::clamp<double>(longitude_, positionRange_.minLongitude, positionRange_.maxLongitude);
    latitude_ =
        std::clamp<double>(latitude_, positionRange_.minLatitude, positionRange_.maxLatitude);
}

engine::Vector2 MapCamera::ToView(engine::Vector2 position) const {
    const WorldPoint point = ViewPoint(position);
    return {static_cast<float>(point.x), static_cast<float>(point.y)};
}

WorldPoint MapCamera::ViewPoint(engine::Vector2 position) const {
    const WorldPoint centre = CenterWorld();
    const WorldPoint point = WebMercator::ToWorld(position, zoom_);
    return {(point.x - centre.x) * kViewScale + size_.x / 2.0,
            (point.y - centre.y) * kViewScale + size_.y / 2.0};
}

// The inverse of ViewPoint, based on the same rounded centre, so a touch finds the position drawn
// under it.
engine::Vector2 MapCamera::ToPosition(engine::Vector2 viewPoint) const {
    const WorldPoint centre = CenterWorld();
    double longitude = 0, latitude = 0;
    WebMercator::ToPosition({centre.x + (viewPoint.x - size_.x / 2) / kViewScale,
                             centre.y + (viewPoint.y - size_.y / 2) / kViewScale},
                            zoom_, longitude, latitude);
    return {static_cast<float>(longitude), static_cast<float>(latitude)};
}

int MapCamera::TileZoom() const {
    // The nearest whole level keeps tiles close to their natural size. Outside 0 to 22 the level
    // stays at the limit and the tiles are scaled further.
    return static_cast<int>(std::clamp(std::round(zoom_), 0.0, 22.0));
}

double MapCamera::TileSide() const {
    // At zoom 14.6 the tiles come from level 15 and are drawn at about 0.76 of their full size.
    return WebMercator::kTileSize * std::exp2(zoom_ - TileZoom()) * kViewScale;
}

engine::Vector2 MapCamera::TileOrigin(const TileKey& key) const {
    // Both the centre and the tile's corner are in world pixels of the tile level; the scale then
    // brings their distance to view units at the actual zoom.
    const WorldPoint centre = CenterWorldAt(TileZoom());
    const double scale = std::exp2(zoom_ - TileZoom()) * kViewScale;
    return {static_cast<float>((key.x * WebMercator::kTileSize - centre.x) * scale + size_.x / 2),
            static_cast<float>((key.y * WebMercator::kTileSize - centre.y) * scale + size_.y / 2)};
}

std::vector<TileKey> MapCamera::VisibleTiles() const {
    const int z = TileZoom();
    const double side = TileSide();
    const WorldPoint centre = CenterWorldAt(z);
    const double scale = side / WebMercator::kTileSize;
    // Half the view, converted to world pixels of the tile level, on either side of the centre.
    const double left = centre.x - size_.x / 2 / scale, right = centre.x + size_.x / 2 / scale;
    const double top = centre.y - size_.y / 2 / scale, bottom = centre.y + size_.y / 2 / scale;
    // Level z has two to the power of z tiles a side, so at level 3 the last index is 7. Indices
    // are cut off at the edges, not wrapped around, and a view entirely off the world yields no
    // tiles.
    const int last = (1 << z) - 1;
    const int x0 = std::max(0, static_cast<int>(std::floor(left / WebMercator::kTileSize)));
    const int x1 = std::min(last, static_cast<int>(std::floor(right / WebMercator::kTileSize)));
    const int y0 = std::max(0, static_cast<int>(std::floor(top / WebMercator::kTileSize)));
    const int y1 = std::min(last, static_cast<int>(std::floor(bottom / WebMercator::kTileSize)));
    std::vector<TileKey> tiles;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            tiles.push_back({z, x, y});
        }
    }
    // Measured from the tile's middle; the squared distance sorts the same as the real one and
    // saves the root.
    const auto distance = [&](const TileKey& key) {
        const double dx = (key.x + 0.5) * WebMercator::kTileSize - centre.x;
        const double dy = (key.y + 0.5) * WebMercator::kTileSize - centre.y;
        return dx * dx + dy * dy;
    };
    // Nearest to the centre first; tiles equally far away come in no fixed order.
    std::sort(tiles.begin(), tiles.end(),
              [&](const TileKey& a, const TileKey& b) { return distance(a) < distance(b); });
    return tiles;
}

}  // namespace halden::platform
