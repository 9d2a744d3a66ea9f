// The region's own map data (a GeoJSON feature collection, longitude before
// latitude): coastlines, the sub-region polygons, the main roads and the
// named places, each place with its sub-region. The map draws its outline
// from it while no tile is there, the dev server renders its tiles and
// answers its web services from it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Vector2.h"

namespace halden::platform {

struct RegionPlace {
    std::string id;
    std::string name;
    std::string kind;    // town, parish, street, place
    std::string region;  // sub-region code
    engine::Vector2 position;
};

struct RegionArea {
    std::string code;  // OI, NS, UP, SS
    std::string name;
    std::vector<engine::Vector2> ring;  // closed: the last point is the first
};

struct RegionLine {
    std::string name;
    std::vector<engine::Vector2> points;
};

class RegionData {
  public:
    static constexpr std::size_t kMaxBytes = 16u << 20;

    // None when the text is not a feature collection.
    static std::optional<RegionData> Read(std::string_view json);
    // The shipped file, read once; empty (and logged) when it cannot be read.
    static const RegionData& Quenby();

    std::vector<RegionLine> coastlines;
    std::vector<RegionArea> areas;
    std::vector<RegionLine> roads;
    std::vector<RegionPlace> places;

    const RegionPlace* FindPlace(std::string_view id) const;
};

}  // namespace halden::platform
