// Which sub-region a position lies in, from the region data's polygons: the
// warnings screen marks the area the user stands in. A point on a border
// between two areas belongs to the first of them in the data's order, so
// the answer never flickers between neighbours; the sea, anywhere off the
// islands and the unset position (0, 0) lie in none.
#pragma once

#include <optional>

#include "data/API.h"
#include "platform/RegionData.h"

namespace halden {

class SubRegionLocator {
  public:
    explicit SubRegionLocator(const platform::RegionData& data) : data_(data) {}

    // The area holding the position (x = longitude, y = latitude).
    const platform::RegionArea* AreaAt(double longitude, double latitude) const;
    // The same as the warnings' sub-region; none for an area of another code.
    std::optional<API::WarningLocal> SubRegionAt(double longitude, double latitude) const;

  private:
    const platform::RegionData& data_;
};

}  // namespace halden
