// The Web-Mercator projection.
#include "platform/WebMercator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace halden::platform {

// Converts between degrees and world pixels in both directions, with WorldSize as the common
// scale, so a WorldPoint means something only together with the zoom it was made for.
double WebMercator::WorldSize(double zoom) {
    return kTileSize * std::exp2(zoom);
}

WorldPoint WebMercator::ToWorld(double longitude, double latitude, double zoom) {
    const double size = WorldSize(zoom);
    // The tangent and 1/cos grow without bound towards the poles, so the latitude is held at the
    // square's edge.
    const double lat = std::clamp(latitude, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180;
    const double x = (longitude + 180) / 360 * size;
    const double y =
        (1 - std::log(std::tan(lat) + 1 / std::cos(lat)) / std::numbers::pi) / 2 * size;
    return {x, y};
}

void WebMercator::ToPosition(WorldPoint world, double zoom, double& longitude, double& latitude) {
    const double size = WorldSize(zoom);
    longitude = world.x / size * 360 - 180;
    const double n = std::numbers::pi * (1 - 2 * world.y / size);
    latitude = std::atan(std::sinh(n)) * 180 / std::numbers::pi;
}

TileKey WebMercator::TileAt(double longitude, double latitude, int zoom) {
    const WorldPoint world = ToWorld(longitude, latitude, zoom);
    // At zoom 2 the last index is 3; longitude 180 gives x = 1024, hence column 4, which the clamp
    // brings back to 3.
    const int last = (1 << zoom) - 1;
    return {zoom, std::clamp(static_cast<int>(std::floor(world.x / kTileSize)), 0, last),
            std::clamp(static_cast<int>(std::floor(world.y / kTileSize)), 0, last)};
}

}  // namespace halden::platform
