// The Web-Mercator projection of raster tile maps: at zoom z the world is a
// square of 256 · 2^z pixels, x growing eastwards from the antimeridian and y
// southwards from latitude 85.0511°.
#pragma once

#include "engine/Vector2.h"
#include "platform/TileKey.h"

namespace halden::platform {

struct WorldPoint {
    double x = 0;
    double y = 0;
};

class WebMercator {
  public:
    static constexpr int kTileSize = 256;
    static constexpr double kMaxLatitude = 85.0511287798;

    static double WorldSize(double zoom);
    // Positions are x = longitude, y = latitude, in degrees.
    static WorldPoint ToWorld(double longitude, double latitude, double zoom);
    static WorldPoint ToWorld(engine::Vector2 position, double zoom) {
        return ToWorld(position.x, position.y, zoom);
    }
    static void ToPosition(WorldPoint world, double zoom, double& longitude, double& latitude);
    static TileKey TileAt(double longitude, double latitude, int zoom);
};

}  // namespace halden::platform
