// Renders the dev server's map tiles from the region data with Cairo: PNG
// tiles of the XYZ scheme drawn at twice the density (512 pixels for a
// 256-pixel tile, as phone map clients ask for), in three styles (terrain,
// satellite, relief): sea, land coloured by sub-region, roads, places and
// their names from zoom 11. What it rendered is kept, so a tile costs its drawing once.
// Safe to call from the server's threads.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/RegionData.h"
#include "platform/TileKey.h"

namespace halden {

class TileRenderer {
  public:
    static constexpr std::size_t kKeptTiles = 4096;
    static constexpr int kPixelRatio = 2;

    explicit TileRenderer(const platform::RegionData& region) : region_(region) {}

    static bool IsStyle(std::string_view style);
    // None for an unknown style or a tile outside the world.
    std::optional<std::string> Png(std::string_view style, const platform::TileKey& key);
    // Without the store (benchmarks).
    std::string Render(std::string_view style, const platform::TileKey& key) const;

  private:
    const platform::RegionData& region_;
    std::mutex mutex_;
    std::map<std::tuple<std::string, int, int, int>, std::string> rendered_;
};

}  // namespace halden
