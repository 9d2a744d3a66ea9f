// The point-in-area test of the painted map's touches.
#include "map/RegionPicker.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/Input.h"
#include "engine/RectResolver.h"
#include "engine/Scene.h"

namespace halden {

namespace {

// Pools the polygons of all the files into one list, in file order, so several pictures act as one
// shape or one set of holes. A file that cannot be opened throws instead of silently leaving its
// part out of the outline.
std::vector<RegionOutline::Polygon> PolygonsOf(const std::vector<std::filesystem::path>& files) {
    std::vector<RegionOutline::Polygon> polygons;
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            throw std::runtime_error("cannot read map artwork " + file.string());
        }
        std::ostringstream svg;
        svg << in.rdbuf();
        // PathDataOf returns a view, which may point into the temporary string from svg.str().
        // That string lives until FromPathData has returned polygons of its own; keeping the view
        // in a variable and using it in a later statement could leave it dangling.
        for (RegionOutline::Polygon& polygon :
             RegionOutline::FromPathData(RegionOutline::PathDataOf(svg.str()))) {
            polygons.push_back(std::move(polygon));
        }
    }
    return polygons;
}

}  // namespace

RegionOutline RegionPicker::OutlineOf(const std::vector<std::filesystem::path>& shapes,
                                      const std::vector<std::filesystem::path>& holes,
                                      float margin) {
    return RegionOutline(PolygonsOf(shapes), PolygonsOf(holes), margin);
}

std::optional<API::WarningLocal> RegionPicker::RegionAt(engine::Vector2 screen) const {
    const engine::ResolvedRect rect = engine::RectResolver::Resolve(GetNode());
    engine::Vector2 local;
    // The size check also guards the divisions below.
    if (!rect.ScreenToLocal(screen, local) || rect.size.x <= 0 || rect.size.y <= 0) {
        return std::nullopt;
    }
    // The node's own space counts y upwards from its pivot; the artwork's
    // downwards from its top left.
    const engine::Vector2 fromTopLeft{local.x - rect.LocalMin().x,
                                      rect.LocalMin().y + rect.size.y - local.y};
    // Scales node units to artwork units: on a 500 by 300 rectangle with 1000 by 600 artwork, a
    // point 100 right and 50 down becomes (200, 100).
    const engine::Vector2 art{fromTopLeft.x * artSize.x / rect.size.x,
                              fromTopLeft.y * artSize.y / rect.size.y};
    // The index is the WarningLocal value, and where outlines or their margins overlap the lowest
    // index wins.
    for (size_t value = 0; value < outlines.size(); ++value) {
        if (outlines[value].Contains(art)) {
            return static_cast<API::WarningLocal>(value);
        }
    }
    return std::nullopt;
}

// Walks the events from the newest back and tests only the last release; if that one missed every
// area, earlier releases are not tried.
std::optional<API::WarningLocal> RegionPicker::RegionOfRelease() const {
    const auto& events = GetScene().GetInput().PointerEvents();
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (it->phase == engine::PointerPhase::Up) {
            return RegionAt(it->position);
        }
    }
    return std::nullopt;
}

}  // namespace halden
