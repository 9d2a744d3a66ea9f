// The dev server's map: tiles at /tiles/{style}/{z}/{x}/{y}.png and the four
// map web services under /maps/api/…, both drawn from the region data.
#pragma once

#include "app/MapServiceAnswers.h"
#include "app/TileRenderer.h"

namespace httplib {
class Server;
}

namespace halden {

class MapDevRoutes {
  public:
    static constexpr const char* kTilePath = "/tiles/{style}/{z}/{x}/{y}.png";
    static constexpr const char* kWebBase = "/maps";
    // How long clients may keep a tile.
    static constexpr int kTileMaxAge = 24 * 3600;

    explicit MapDevRoutes(const platform::RegionData& region) : tiles_(region), answers_(region) {}

    void Add(httplib::Server& server);

  private:
    TileRenderer tiles_;
    MapServiceAnswers answers_;
};

}  // namespace halden
