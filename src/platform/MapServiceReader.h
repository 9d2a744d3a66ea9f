// Reads the answers of the map web services as the public services give
// them. An answer whose "status" is not "OK", or that is not JSON, has no
// results.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Vector2.h"

namespace halden::platform {

struct MapPrediction {
    std::string placeId;
    std::string description;
};

struct MapLocationResult {
    std::string placeId;
    std::string name;
    engine::Vector2 location;  // x = longitude, y = latitude
};

struct MapRouteLeg {
    long long durationSeconds = 0;
    long long distanceMetres = 0;
};

struct MapRoute {
    std::string overviewPolyline;
    std::vector<MapRouteLeg> legs;
};

class MapServiceReader {
  public:
    static constexpr std::size_t kMaxBytes = 8u << 20;

    // predictions[].place_id, .description
    static std::vector<MapPrediction> ReadAutocomplete(std::string_view json);
    // results[] (geocoding) or the single result (place details): place_id,
    // formatted_address (else name), geometry.location.lat / .lng
    static std::vector<MapLocationResult> ReadLocations(std::string_view json);
    // routes[].overview_polyline.points, routes[].legs[].duration.value and
    // .distance.value
    static std::vector<MapRoute> ReadDirections(std::string_view json);
};

}  // namespace halden::platform
