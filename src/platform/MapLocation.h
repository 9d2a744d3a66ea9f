// The map component's device-location service: the device position, (0, 0)
// until the first fix, drawn as the user's marker; with the follow switch on
// the map's centre moves with it.
#pragma once

#include "engine/Vector2.h"

namespace halden::platform {

class MapLocation {
  public:
    virtual ~MapLocation() = default;

    // x = longitude, y = latitude.
    virtual engine::Vector2 Position() const = 0;
    virtual void SetFollow(bool follow) = 0;
    virtual bool Follows() const = 0;
};

}  // namespace halden::platform
