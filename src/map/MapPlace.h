// A place a map search found: its service id, its name and its position
// (x = longitude, y = latitude; (0, 0) when the service gave none).
#pragma once

#include <string>

#include "engine/Vector2.h"

namespace halden {

struct MapPlace {
    std::string placeId;
    std::string addressName;
    engine::Vector2 coordenates;

    bool operator==(const MapPlace&) const = default;
};

}  // namespace halden
