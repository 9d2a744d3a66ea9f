// The coasting of the map after a drag or a pinch: slowed by a friction
// factor at each physics step; once pan and zoom speed are both at most
// kStopSpeed the map has stopped, told once per release of the fingers.
#pragma once

#include <functional>

namespace halden::platform {

class MapInertia {
  public:
    static constexpr double kStopSpeed = 0.01;

    virtual ~MapInertia() = default;

    virtual void AddOnStop(std::function<void()> callback) = 0;
    virtual void ClearOnStop() = 0;
    virtual void SetFriction(double friction) = 0;
};

}  // namespace halden::platform
