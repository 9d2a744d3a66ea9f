// Finds the sub-region of a position by point in polygon.
#include "map/SubRegionLocator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "text/EnumNames.h"

namespace halden {

namespace {

// About a centimetre: the data's points are written to five decimals, so a
// position given with those digits on a border is found on it.
constexpr double kOnEdge = 1e-7;

struct Point {
    double x, y;
};

Point Of(engine::Vector2 v) {
    return {v.x, v.y};
}

bool OnSegment(Point p, Point a, Point b) {
    const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (std::abs(cross) > kOnEdge * std::max(length, kOnEdge)) {
        return false;
    }
    return std::min(a.x, b.x) - kOnEdge <= p.x && p.x <= std::max(a.x, b.x) + kOnEdge &&
           std::min(a.y, b.y) - kOnEdge <= p.y && p.y <= std::max(a.y, b.y) + kOnEdge;
}

// Even-odd rule, with the ring's own edges counted as inside.
bool Holds(const std::vector<engine::Vector2>& ring, Point p) {
    if (ring.size() < 3) {
        return false;
    }
    bool inside = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const Point a = Of(ring[i]), b = Of(ring[j]);
        if (OnSegment(p, a, b)) {
            return true;
        }
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
            inside = !inside;
        }
    }
    return inside;
}

}  // namespace

const platform::RegionArea* SubRegionLocator::AreaAt(double longitude, double latitude) const {
    if (longitude == 0 && latitude == 0) {
        return nullptr;
    }
    for (const platform::RegionArea& area : data_.areas) {
        if (Holds(area.ring, {longitude, latitude})) {
            return &area;
        }
    }
    return nullptr;
}

std::optional<API::WarningLocal> SubRegionLocator::SubRegionAt(double longitude,
                                                               double latitude) const {
    const platform::RegionArea* area = AreaAt(longitude, latitude);
    if (!area) {
        return std::nullopt;
    }
    for (const API::WarningLocal local : {API::WarningLocal::OI, API::WarningLocal::NS,
                                          API::WarningLocal::UP, API::WarningLocal::SS}) {
        if (area->code == NameOf(local)) {
            return local;
        }
    }
    return std::nullopt;
}

}  // namespace halden
