// The dev server's stand-ins for the four map web services, answered from
// the region data with the JSON shapes of the public services: place
// autocomplete by accent- and case-insensitive word prefix, reverse
// geocoding to the places within 2 km (nearest first; ZERO_RESULTS beyond),
// details by place id, and directions along the region's roads. Safe to
// call from the server's threads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Vector2.h"
#include "platform/RegionData.h"

namespace halden {

class MapServiceAnswers {
  public:
    static constexpr double kNearbyMetres = 2000;
    // Farther than this from every road, a point has no route.
    static constexpr double kRoadReachMetres = 5000;
    static constexpr double kDrivingMetresPerSecond = 40 / 3.6;

    explicit MapServiceAnswers(const platform::RegionData& region);

    std::string Autocomplete(std::string_view input) const;
    std::string Geocode(std::string_view latlng) const;
    std::string Details(std::string_view placeId) const;
    std::string Directions(std::string_view origin, std::string_view destination) const;

    static double Metres(engine::Vector2 a, engine::Vector2 b);

  private:
    struct Edge {
        int to = 0;
        double metres = 0;
    };
    void AddRoad(const std::vector<engine::Vector2>& points);
    int NodeOf(engine::Vector2 point);
    int NearestNode(engine::Vector2 point, double& metres) const;
    std::vector<int> Path(int from, int to) const;

    const platform::RegionData& region_;
    std::vector<std::string> foldedNames_;
    std::vector<engine::Vector2> nodes_;
    std::vector<std::vector<Edge>> edges_;
};

}  // namespace halden
