// The map types the app offers; the member names make the component's map
// type identifiers ("google." + name).
#pragma once

#include <string_view>

namespace halden {

enum class MapType { terrain = 0, satellite = 1, relief = 2 };

constexpr std::string_view MapTypeName(MapType type) {
    switch (type) {
        case MapType::satellite:
            return "satellite";
        case MapType::relief:
            return "relief";
        case MapType::terrain:
            break;
    }
    return "terrain";
}

}  // namespace halden
