// One raster tile of the XYZ scheme: zoom level, column from the
// antimeridian eastwards, row from the north southwards.
#pragma once

#include <cstddef>
#include <functional>

namespace halden::platform {

struct TileKey {
    int z = 0;
    int x = 0;
    int y = 0;

    bool operator==(const TileKey&) const = default;
    TileKey Parent() const { return {z - 1, x >> 1, y >> 1}; }
    bool IsValid() const {
        return z >= 0 && z <= 30 && x >= 0 && y >= 0 && x < (1 << z) && y < (1 << z);
    }
};

struct TileKeyHash {
    std::size_t operator()(const TileKey& key) const {
        return std::hash<long long>()((static_cast<long long>(key.z) << 58) ^
                                      (static_cast<long long>(key.x) << 29) ^ key.y);
    }
};

}  // namespace halden::platform
