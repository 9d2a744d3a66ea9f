// The web services of the map component. Each request is answered once,
// through its callback, with the raw body of the answer (empty when the
// service could not be reached); the readers of MapServiceReader turn it into
// results.
#pragma once

#include <functional>
#include <string>

#include "engine/Vector2.h"

namespace halden::platform {

class MapWebServices {
  public:
    using Answer = std::function<void(const std::string& response)>;

    virtual ~MapWebServices() = default;

    // Each request carries the caller's key. Place predictions for a text:
    virtual void FindAutocomplete(const std::string& key, const std::string& input,
                                  Answer answer) = 0;
    // The places at a position (x = longitude, y = latitude).
    virtual void FindLocationName(const std::string& key, engine::Vector2 position,
                                  Answer answer) = 0;
    virtual void FindPlaceDetails(const std::string& key, const std::string& placeId,
                                  Answer answer) = 0;
    virtual void FindDirection(const std::string& key, engine::Vector2 origin,
                               engine::Vector2 destination, Answer answer) = 0;
};

}  // namespace halden::platform
