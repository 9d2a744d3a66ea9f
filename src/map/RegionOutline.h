// The touch outline of one area of the painted map, in the artwork's own
// units: the polygons flattened from the SVG paths of the area's picture,
// less the areas drawn over it. A point belongs to the area when it lies
// inside one of its polygons and in none of its holes, or within `margin`
// of its edges (a small island stays easy to hit).
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/Vector2.h"

namespace halden {

class RegionOutline {
  public:
    using Polygon = std::vector<engine::Vector2>;

    // The closed subpaths of an SVG path's data (absolute M, L, C, Z, as
    // the map artwork is written), cubic curves flattened into short lines.
    static std::vector<Polygon> FromPathData(std::string_view data);
    // The path data of the first <path> element of an SVG document.
    static std::string_view PathDataOf(std::string_view svg);

    RegionOutline() = default;
    RegionOutline(std::vector<Polygon> shapes, std::vector<Polygon> holes, float margin = 0)
        : shapes_(std::move(shapes)), holes_(std::move(holes)), margin_(margin) {}

    bool Contains(engine::Vector2 point) const;
    // The smallest rectangle holding every shape (holes and margin aside):
    // its least and its greatest corner.
    std::pair<engine::Vector2, engine::Vector2> Bounds() const;

  private:
    static bool Inside(const Polygon& polygon, engine::Vector2 point);
    static float DistanceToEdges(const Polygon& polygon, engine::Vector2 point);

    std::vector<Polygon> shapes_;
    std::vector<Polygon> holes_;
    float margin_ = 0;
};

}  // namespace halden
