// Tells which sub-region of the painted map a touch landed in. It sits on
// the map's node, whose rectangle shows the artwork's whole canvas; the
// outlines are in the artwork's units, x to the right and y downwards from
// its top left, as the SVG files are written.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <vector>

#include "data/API.h"
#include "engine/Component.h"
#include "engine/Vector2.h"
#include "map/RegionOutline.h"

namespace halden {

class RegionPicker : public engine::Component {
  public:
    // Scene data.
    engine::Vector2 artSize{1000, 600};
    std::array<RegionOutline, 4> outlines;  // by WarningLocal value: OI, NS, UP, SS

    // The outline of the pictures `shapes` less the pictures `holes` (SVG
    // files of the map artwork).
    static RegionOutline OutlineOf(const std::vector<std::filesystem::path>& shapes,
                                   const std::vector<std::filesystem::path>& holes,
                                   float margin = 0);

    // The sub-region under a point of the screen (reference units), if any.
    std::optional<API::WarningLocal> RegionAt(engine::Vector2 screen) const;
    // The sub-region under the touch released in this frame, if any.
    std::optional<API::WarningLocal> RegionOfRelease() const;
};

}  // namespace halden
